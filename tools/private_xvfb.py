"""A private X server for the scripts that drive bevometro on a display of their own."""

import os
import subprocess


def start_xvfb():
    """Starts Xvfb on a free display; returns the process and the display number ("" if it did not start)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24",
                             "-nolisten", "tcp"], pass_fds=[write_end],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display_number:
        return xvfb, display_number.readline().strip()
