"""What a blind user hears at each step of one evening: bevometro driven by keys under Orca.

Usage: orca_test.py path/to/bevometro

Starts a private X server with openbox, a private D-Bus session, speech-dispatcher speaking into a null
audio device and Orca, all with a private HOME and XDG folders; runs a copy of the program (its settings
and its kept evening lie beside it), presses keys with xdotool and waits, step by step, for the phrases
that Orca hands to speech-dispatcher. Exits 77 (skipped) where Orca cannot start, unless
BEVOMETRO_ORCA_REQUIRED is set, and then fails.
"""

import html
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from private_xvfb import start_xvfb  # noqa: E402

SKIPPED = 77
REQUIRED = "BEVOMETRO_ORCA_REQUIRED"
INSIDE = "BEVOMETRO_ORCA_INSIDE"
TOOLS = ("Xvfb", "dbus-run-session", "openbox", "speech-dispatcher", "orca", "xdotool")
# Long enough for Orca's and the program's first start on a busy machine; a step answers in well under a
# second. Past the budget, the steps left are not run: the program is no longer where they expect it.
START_SECONDS = 90
STEP_SECONDS = 10
BUDGET_SECONDS = 160
# The kept evening: two normal beers, the last one this long ago.
LAST_DRINK_MINUTES_AGO = 20
TIME = r"\d\d:\d\d"
# A time still to come, as the program says it: "alle 01:30", or "domani alle 01:30".
AT = r"(domani )?alle " + TIME


class Type:
    """Text typed as it is, after the field's text is selected (so that it replaces it)."""

    def __init__(self, text):
        self.text = text


def said_at(seconds):
    """A past moment as the program says it: "alle 23:30", or "ieri alle 23:30"."""
    yesterday = time.gmtime(seconds).tm_yday != time.gmtime().tm_yday
    return ("ieri " if yesterday else "") + "alle " + time.strftime("%H:%M", time.gmtime(seconds))


def steps(last_drink):
    """Keys, then the phrases Orca says after them, in order; a phrase is a regular expression. A count
    raised makes the last drink now; moving it back lands on a quarter of an hour of the clock."""
    kept = re.escape(said_at(last_drink))
    level = r"0\.780 g/L"
    return [
        ("start", [], ["Bevometro 2.0", "ins dati push button"]),
        ("a kept evening is restored", ["Return"],
         ["Inserimento", "serata ripresa: ultimo bicchiere " + kept]),
        ("from the notice to the form's first control", ["Tab"], ["uomo"]),
        ("to the drink list", ["Tab", "Tab", "Tab", "Tab"], ["bevande", "List with 15 items"]),
        ("bicchiere with no drink chosen", ["F10", "Left", "Return"],
         ["alert Bevometro", "Scegli prima una bevanda nella lista", "OK push button"]),
        ("the box closed on the list", ["Return"], ["bevande"]),
        ("the normal beer, counted twice", ["Down", "Down"], [r"n\. 2 Birra normale 5%vol"]),
        ("+ counts half a unit more", ["plus"], [r"n\. 2\.5 Birra normale 5%vol"]),
        ("and again", ["plus"], [r"n\. 3 Birra normale 5%vol"]),
        ("- counts half a unit less", ["minus"], [r"n\. 2\.5 Birra normale 5%vol"]),
        ("+ again", ["plus"], [r"n\. 3 Birra normale 5%vol"]),
        ("calcola", ["F10", "Right", "Return"],
         ["risultato", r"Il tuo tasso alcolico è: %s\. Sei in stato di ebbrezza\. Non puoi guidare\. "
                       r"dettagli read only text" % level]),
        ("quando", ["F10", "Right", "Return"],
         ["alert Bevometro", "Tasso stimato: " + level, r"Sotto 0\.5 g/L: " + AT, r"A 0\.0 g/L: " + AT,
          "Ultimo bicchiere alle " + TIME, "se hai bevuto, non guidare", "OK push button"]),
        ("the box closed", ["Return"], ["risultato"]),
        ("grafico", ["F10", "Right", "Right", "Return"],
         ["grafico del tasso chart", "Tasso ora: " + level, "Ultimo bicchiere: " + TIME,
          r"Sotto 0\.5 g/L: " + AT]),
        ("the last drink earlier", ["Left"],
         ["grafico del tasso chart", "Tasso ora: " + level, r"Ultimo bicchiere: (ieri )?\d\d:(00|15|30|45)"]),
        ("and later again", ["Right"], ["grafico del tasso chart", "Tasso ora: " + level,
                                        "Ultimo bicchiere: " + TIME]),
        ("back to the result", ["Escape"], ["risultato"]),
        ("un altro?", ["F10", "Right", "Right", "Right", "Return"],
         ["un altro\\?", "con un altro bicchiere",
          r"Birra analcolica 0\.5%vol: 0\.790 g/L, oltre il limite: sotto " + AT]),
        ("back to the entry form", ["Escape", "Escape"], ["Inserimento", r"n\. 3 Birra normale 5%vol"]),
        ("bicchiere", ["F10", "Left", "Return"], ["bicchiere", "volume in cc", r"330 cc al 5% = [\d.]+ unità"]),
        ("a glass too small", [Type("5")], [r"Il volume va da \d+ a \d+ cc"]),
        ("a large glass", [Type("500")], [r"500 cc al 5% = [\d.]+ unità"]),
        ("aggiungi", ["Return"], [r"n\. [\d.]+ Birra normale 5%vol"]),
        ("to the weight", ["shift+Tab", "shift+Tab"], ["peso text"]),
        ("a weight with a decimal comma", [Type("72,5"), "F10", "Right", "Return"],
         ["alert Bevometro", 'EConvertError error raised, with message : "72,5" is an invalid integer',
          "OK push button"]),
        ("the result after it", ["Return"],
         ["risultato", "Il tuo tasso alcolico è: nessuna stima, il peso deve essere un numero intero di chili "
                       "maggiore di zero. dettagli"]),
        ("a special weight", ["Escape", Type("901"), "F10", "Right", "Return"],
         ["risultato", "Il tuo tasso alcolico è: nessuna stima per un peso da 900 chili in su. "
                       "l'autore dot dot dot dettagli"]),
    ]


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def skip(message):
    if os.environ.get(REQUIRED):
        fail(message + " (%s is set: Orca must run here)" % REQUIRED)
    print("SKIPPED: " + message, flush=True)
    sys.exit(SKIPPED)


def private_environment(work):
    """The environment of the whole session, D-Bus services included: the user's own settings and
    caches are never touched, and nothing reaches a speech server or display of the machine's."""
    home = os.path.join(work, "home")
    runtime = os.path.join(work, "runtime")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    with open(os.path.join(home, ".libao"), "w") as libao:
        libao.write("default_driver=null\n")
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"), XDG_STATE_HOME=os.path.join(home, ".local", "state"),
               LANG="C.UTF-8", LC_ALL="C.UTF-8", TZ="UTC", **{INSIDE: work})
    # Orca speaks its own words in English and the program its designed Italian: the C locale, with
    # no LANGUAGE that Orca's Python would follow.
    for variable in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "SPEECHD_ADDRESS", "DBUS_SESSION_BUS_ADDRESS",
                     "AT_SPI_BUS_ADDRESS", "LANGUAGE"):
        env.pop(variable, None)
    return env


def start_display(work, program):
    """Starts Xvfb on a free display and runs this script again inside a private D-Bus session."""
    xvfb, number = start_xvfb()
    if not number:
        xvfb.wait()
        skip("Xvfb did not start")
    env = dict(private_environment(work), DISPLAY=":" + number)
    try:
        return subprocess.run(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), program],
                              env=env).returncode
    finally:
        xvfb.terminate()
        xvfb.wait()


class Session:
    """The desktop of a screen-reader user, private to the test, and the program on it."""

    def __init__(self, work, program):
        self.work = work
        self.logs = os.path.join(work, "logs")
        self.children = []
        os.makedirs(self.logs)
        self.env = dict(os.environ)
        self.speech_log = os.path.join(self.logs, "speech-dispatcher.log")
        self.debug_file = os.path.join(self.logs, "orca-debug.out")
        self.program = self.copy_program(program)
        self.heard = 0

    def copy_program(self, program):
        folder = os.path.join(self.work, "program")
        os.makedirs(folder)
        copy = os.path.join(folder, "bevometro")
        shutil.copy2(program, copy)
        with open(os.path.join(folder, "bevometro.ini"), "w") as settings:
            settings.write("[settaggi]\nuomo=1\nvuoto=1\npeso=75\n")
        self.last_drink = int(time.time()) - LAST_DRINK_MINUTES_AGO * 60
        with open(os.path.join(folder, "serata.ini"), "w") as evening:
            evening.write("[serata]\nbevanda3=2\nultimo=%d\n" % self.last_drink)
        return copy

    def spawn(self, name, command, **extra):
        output = open(os.path.join(self.logs, name + ".out"), "w")
        child = subprocess.Popen(command, env=dict(self.env, **extra), stdout=output, stderr=subprocess.STDOUT,
                                 cwd=self.work)
        self.children.append(child)
        return child

    def start_speech(self):
        config = os.path.join(self.work, "speechd")
        modules = os.path.join(config, "modules")
        os.makedirs(modules, exist_ok=True)
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write('AudioOutputMethod "libao"\nLogLevel 5\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\nDefaultModule espeak-ng\n')
        system_module = "/etc/speech-dispatcher/modules/espeak-ng.conf"
        if os.path.exists(system_module):
            shutil.copy(system_module, modules)
        self.spawn("speech-dispatcher", ["speech-dispatcher", "-s", "-t", "0", "-l", "5", "-C", config,
                                         "-L", self.logs])
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        if not wait(lambda: os.path.exists(socket), START_SECONDS):
            skip("speech-dispatcher did not start: " + self.tail("speech-dispatcher"))

    def start_orca(self):
        self.orca = self.spawn("orca", ["orca", "--replace", "-d", "braille", "-d", "braille-monitor",
                                        "--debug-file=" + self.debug_file])
        if not wait(lambda: self.orca.poll() is not None or "Screen reader on" in " ".join(self.said()),
                    START_SECONDS) or self.orca.poll() is not None:
            skip("Orca did not start: " + self.tail("orca"))

    # Up before anything shows a window: the program's first window waits for it, and Orca for the window.
    def start_window_manager(self):
        self.spawn("openbox", ["openbox"])

    def start_program(self):
        self.spawn("bevometro", [self.program], QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

    def tail(self, name):
        with open(os.path.join(self.logs, name + ".out"), errors="replace") as log:
            return " | ".join(log.read().splitlines()[-5:])

    def said(self):
        """Every message that Orca gave speech-dispatcher, in order, as plain text."""
        try:
            with open(self.speech_log, errors="replace") as log:
                text = log.read()
        except FileNotFoundError:
            return []
        messages = re.findall(r"Queueing message \|(.*?)\| with priority", text, re.S)
        # A word joiner keeps "g/L" on one line and is not voiced.
        return [" ".join(html.unescape(re.sub(r"<[^>]*>", "", m)).replace("\u2060", "").split()) for m in messages]

    def expect(self, title, phrases, seconds):
        """Waits until the phrases are said in order after what was heard before; then they are heard."""
        pending = [re.compile(p) for p in phrases]

        def heard():
            messages = self.said()
            at = self.heard
            for phrase in pending:
                while at < len(messages) and not phrase.search(messages[at]):
                    at += 1
                if at == len(messages):
                    return None
            return at + 1

        end = wait(heard, seconds)
        fresh = self.said()[self.heard:]
        print("== %s\n%s" % (title, "\n".join("   " + m for m in fresh[: (end - self.heard) if end else None])),
              flush=True)
        if not end:
            self.heard += len(fresh)
            return "%s: expected %s in order, Orca said %s" % (title, phrases, fresh)
        self.heard = end
        return None

    def press(self, keys):
        for key in keys:
            if isinstance(key, Type):
                subprocess.run(["xdotool", "key", "ctrl+a"], env=self.env, check=True)
                subprocess.run(["xdotool", "type", "--delay", "50", key.text], env=self.env, check=True)
            else:
                subprocess.run(["xdotool", "key", key], env=self.env, check=True)
            # Orca reads a key and what it changed before the next key interrupts it.
            time.sleep(0.3)

    def close(self):
        """Ends the program, then Orca cleanly (its debug file is written in blocks), then the rest."""
        for child in reversed(self.children):
            if child.poll() is None:
                child.send_signal(signal.SIGTERM)
                try:
                    child.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()


def wait(probe, seconds):
    deadline = time.monotonic() + seconds
    while True:
        found = probe()
        if found or time.monotonic() >= deadline:
            return found
        time.sleep(0.1)


def run_inside(work, program):
    session = Session(work, program)
    failures = []
    try:
        session.start_window_manager()
        session.start_speech()
        session.start_orca()
        session.start_program()
        deadline = None
        for title, keys, phrases in steps(session.last_drink):
            if deadline and time.monotonic() > deadline:
                failures.append("out of time before the step \"%s\"" % title)
                break
            session.press(keys)
            failure = session.expect(title, phrases, STEP_SECONDS if deadline else START_SECONDS)
            if failure:
                failures.append(failure)
            deadline = deadline or time.monotonic() + BUDGET_SECONDS
    finally:
        session.close()
    print("Orca's debug output and speech-dispatcher's log: " + session.logs, flush=True)
    for failure in failures:
        print("FAIL: " + failure, flush=True)
    return 1 if failures else 0


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    if os.environ.get(INSIDE):
        return run_inside(os.environ[INSIDE], sys.argv[1])
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        skip("not installed: %s (scripts/deps.sh test installs them)" % ", ".join(missing))
    work = tempfile.mkdtemp(prefix="bevometro-orca-")
    status = start_display(work, os.path.abspath(sys.argv[1]))
    if status == 0:
        shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
