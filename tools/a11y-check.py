#!/usr/bin/python3
"""Drives bevometro through the desktop's accessibility bus, as a screen reader would.

Usage: tools/a11y-check.py path/to/bevometro

Needs a machine with Xvfb, dbus-run-session, at-spi2-core and python3-pyatspi (Debian packages
xvfb, dbus-x11, at-spi2-core, python3-pyatspi, qt6-qpa-plugins). The script starts its own X
server, D-Bus session and accessibility bus, runs a copy of the program in a temporary folder (its
settings file lands beside it), prints the accessible tree of every form it reaches and uses the
whole program through accessibility actions only: no mouse, no key presses. It exits with 1 on the
first thing a screen reader could not find, read or press.

Not part of the test command: CI has no D-Bus session.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

from private_xvfb import start_xvfb

INSIDE_SESSION = "BEVOMETRO_A11Y_INSIDE"
WAIT_SECONDS = 10.0


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def start_session(executable):
    """Starts Xvfb and a private D-Bus session and runs this script again inside them."""
    work = tempfile.mkdtemp(prefix="bevometro-a11y-")
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    os.mkdir(os.path.join(work, "program"))
    program = os.path.join(work, "program", "bevometro")
    shutil.copy2(executable, program)

    xvfb, number = start_xvfb()
    display = ":" + number
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
               QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               **{INSIDE_SESSION: "1"})
    try:
        result = subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                                 program], env=env)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    return result.returncode


class Session:
    """The accessibility bus and the program, started inside the D-Bus session."""

    def __init__(self, program):
        self.children = []
        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        time.sleep(0.5)
        self.spawn(["/usr/libexec/at-spi2-registryd", "--use-gnome-session"])
        time.sleep(0.5)
        self.program = self.spawn([program], cwd=os.path.dirname(program))

    def spawn(self, command, cwd=None):
        child = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL)
        self.children.append(child)
        return child

    def close(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    child.kill()


def wait_for(what, probe):
    deadline = time.monotonic() + WAIT_SECONDS
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    fail("timed out waiting for " + what)


def children(accessible):
    try:
        return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
    except Exception:
        return []


def is_showing(accessible):
    import pyatspi
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def walk(accessible, showing_only=True):
    for child in children(accessible):
        if child is None or (showing_only and not is_showing(child)):
            continue
        yield child
        yield from walk(child, showing_only)


def find(root, role=None, name=None):
    for accessible in walk(root):
        if (role is None or accessible.getRoleName() == role) and (name is None or accessible.name == name):
            return accessible
    return None


def need(root, role, name):
    found = wait_for("%s \"%s\"" % (role, name), lambda: find(root, role, name))
    return found


def action_names(accessible):
    try:
        actions = accessible.queryAction()
    except NotImplementedError:
        return []
    return [actions.getName(i) for i in range(actions.nActions)]


def press(accessible):
    names = [name.lower() for name in action_names(accessible)]
    if "press" not in names:
        fail("%s \"%s\" has no press action (actions: %s)" % (accessible.getRoleName(), accessible.name, names))
    accessible.queryAction().doAction(names.index("press"))


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def value_of(accessible):
    try:
        return accessible.queryValue().currentValue
    except NotImplementedError:
        return None


INTERESTING_STATES = ("focusable", "focused", "checked", "selected", "selectable", "editable", "read only")


def describe(accessible):
    states = [s for s in (str(s).replace("STATE_", "").lower().replace("_", " ")
                          for s in accessible.getState().getStates()) if s in INTERESTING_STATES]
    line = "%s \"%s\"" % (accessible.getRoleName(), accessible.name)
    actions = action_names(accessible)
    if actions:
        line += " actions=" + ",".join(actions)
    if states:
        line += " [" + ", ".join(states) + "]"
    text = text_of(accessible)
    if text and accessible.getRoleName() not in ("label", "push button", "radio button", "list item"):
        first = text.splitlines()[0] if text.splitlines() else ""
        line += " text=\"%s\"%s" % (first[:60], " …" if len(text) > len(first) else "")
    value = value_of(accessible)
    if value is not None:
        line += " value=%g" % value
    return line


def dump(title, root):
    print("--- " + title, flush=True)

    def visit(accessible, depth):
        print("  " * depth + describe(accessible), flush=True)
        for child in children(accessible):
            if child is not None and is_showing(child):
                visit(child, depth + 1)

    visit(root, 1)


def expect(what, got, wanted):
    print("%s: %r" % (what, got), flush=True)
    if wanted is not None and got != wanted:
        fail("%s is %r, expected %r" % (what, got, wanted))


def caption_of(screen):
    """The foreground form's caption, read from the device's top bar."""
    bar = find(screen, None, "barra del titolo")
    labels = [a for a in walk(bar) if a.getRoleName() == "label"] if bar else []
    return labels[0].name if labels else None


def wait_caption(screen, caption):
    wait_for("the form \"%s\"" % caption, lambda: caption_of(screen) == caption)
    print("=> foreground form: " + caption, flush=True)


def list_entries(listbox):
    return [item for item in children(listbox) if item is not None and item.getRoleName() == "list item"]


def select_entry(listbox, index):
    """Selects through the list's selection interface, or where the toolkit offers none (Qt before
    6.5) through the entry's own toggle action, which is what a screen reader falls back to."""
    try:
        listbox.querySelection().selectChild(index)
        return
    except NotImplementedError:
        pass
    entry = list_entries(listbox)[index]
    names = [name.lower() for name in action_names(entry)]
    if "toggle" not in names:
        fail("list entry \"%s\" can be neither selected nor toggled" % entry.name)
    entry.queryAction().doAction(names.index("toggle"))


def device_forms(screen):
    """The forms of the device: frames among the screen's children, or inside the unnamed area that
    holds them when the device is drawn at a scale."""
    forms = []
    for a in children(screen):
        if a is None:
            continue
        if a.getRoleName() == "frame":
            forms.append(a)
        elif not a.name:
            forms.extend(b for b in children(a) if b is not None and b.getRoleName() == "frame")
    return forms


def foreground_form(screen):
    """The one form a screen reader should see: the top form of the device's z-order."""
    forms = [a for a in device_forms(screen) if is_showing(a)]
    return forms[0] if len(forms) == 1 else None


def reach(screen, caption):
    """Waits until the form with `caption` is the foreground form and the only one showing."""
    wait_for("the form \"%s\" alone in front" % caption,
             lambda: caption_of(screen) == caption and foreground_form(screen)
             and foreground_form(screen).name == caption)
    print("=> foreground form: " + caption, flush=True)
    return foreground_form(screen)


def run_checks(session):
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        for app in children(desktop):
            if app is not None and app.name.lower() == "bevometro":
                return app
        return None

    app = wait_for("the application bevometro on the accessibility bus", application)
    screen = wait_for("the device screen", lambda: [a for a in children(app) if a is not None and a.getRoleName() == "frame"])[0]
    form = reach(screen, "Bevometro 2.0")
    dump("main menu", screen)
    for name in ("close", "ins dati", "guida"):
        need(form, "push button", name)
    need(screen, "push button", "chiudi")

    press(need(form, "push button", "ins dati"))
    form = reach(screen, "Inserimento")
    dump("entry form", form)
    dump("menu bar", need(screen, "menu bar", "menu"))
    for name in ("uomo", "donna", "vuoto", "pieno"):
        radio = need(form, "radio button", name)
        print("  radio %s checked=%s" % (name, radio.getState().contains(pyatspi.STATE_CHECKED)), flush=True)
    peso = need(form, "text", "peso")
    expect("edit \"peso\"", text_of(peso), None)
    listbox = need(form, "list", "bevande")
    entries = list_entries(listbox)
    expect("drink list entries", len(entries), None)
    if not entries or not all(entry.name for entry in entries):
        fail("a drink entry without text")
    for entry in entries[:3]:
        print("  entry: " + entry.name, flush=True)

    select_entry(listbox, 0)
    wait_for("the first entry selected",
             lambda: list_entries(listbox)[0].getState().contains(pyatspi.STATE_SELECTED))
    up = need(form, "push button", "su")
    before = list_entries(listbox)[0].name
    press(up)
    press(up)
    counted = wait_for("the first entry counted twice",
                       lambda: list_entries(listbox)[0].name if list_entries(listbox)[0].name.startswith("n. 1 ")
                       and list_entries(listbox)[0].name != before else None)
    expect("first entry after two presses of \"su\"", counted, None)

    press(need(form, "push button", "calcola"))
    form = reach(screen, "risultato")
    dump("result form", form)
    labels = [a.name for a in walk(form) if a.getRoleName() == "label"]
    expect("result labels (Label3, Label4, Label5)", labels, None)
    if not any(label.endswith("g/L") for label in labels):
        fail("no level (\"… g/L\") on the result form")
    memo = need(form, "text", "dettagli")
    expect("result memo, first lines", (text_of(memo) or "").splitlines()[:3], None)
    picture = need(form, "image", None)
    expect("result picture", picture.name, None)
    if not picture.name:
        fail("the result picture has no name")
    press(need(screen, "menu item", "back"))
    form = reach(screen, "Inserimento")

    press(need(screen, "menu item", "back"))
    form = reach(screen, "Bevometro 2.0")
    press(need(form, "push button", "guida"))
    wait_for("the guide", lambda: foreground_form(screen) and find(foreground_form(screen), "text", "guida"))
    form = reach(screen, "Bevometro 2.0")
    dump("guide", form)
    for line in (text_of(need(form, "text", "guida")) or "").splitlines()[:3]:
        print("  guide: " + line, flush=True)
    press(need(screen, "menu item", "back"))
    wait_for("the main menu", lambda: foreground_form(screen) and find(foreground_form(screen), "push button", "close"))
    form = reach(screen, "Bevometro 2.0")

    press(need(form, "push button", "close"))
    try:
        session.program.wait(timeout=WAIT_SECONDS)
    except subprocess.TimeoutExpired:
        fail("the program did not end after \"close\"")
    expect("exit code after \"close\"", session.program.returncode, 0)
    beside = sorted(f for f in os.listdir(os.path.dirname(session.program.args[0])) if f != "bevometro")
    expect("files beside the program after the run", beside, None)
    print("OK: every form reached and used through accessibility actions only", flush=True)


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    if not os.environ.get(INSIDE_SESSION):
        return start_session(sys.argv[1])
    session = Session(sys.argv[1])
    try:
        run_checks(session)
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
