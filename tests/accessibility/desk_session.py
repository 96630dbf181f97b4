"""One desk for a reader script: the program on its own X server (Xvfb), with
a window manager (openbox) as on a desk, its own session and accessibility
buses, over a data folder the script writes first; and the keyboard, sent
through the X server as typed.

    session = DeskSession(workdir, program, verbose)
    write the data under session.data_folder
    driver = session.start()   # logged in, the launcher showing
    ...
    session.stop(failed)        # always, in a finally
"""

import argparse
import os
import shutil
import signal
import subprocess
import tempfile
import time

import walk_while_opening as walk

KEYS = {"Tab": 0xFF09, "Return": 0xFF0D, "Escape": 0xFF1B, "Space": 0x20, "Up": 0xFF52, "Right": 0xFF53,
        "Down": 0xFF54}


class DeskSession:
    def __init__(self, workdir, program, verbose=False):
        self.workdir = workdir
        self.program_path = program
        self.verbose = verbose
        self.data_folder = os.path.join(workdir, "data", "Drivora")
        self.program = self.xvfb = self.bus = self.manager = None

    def start(self):
        self.xvfb, number = walk.start_announcing(
            ["Xvfb", "-displayfd", "{fd}", "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset"],
            self.workdir, "xvfb.log")
        runtime = os.path.join(self.workdir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.environ.update({"DISPLAY": ":" + number, "XDG_RUNTIME_DIR": runtime, "HOME": self.workdir,
                           "XDG_CACHE_HOME": os.path.join(self.workdir, "cache"),
                           "XDG_CONFIG_HOME": os.path.join(self.workdir, "config"),
                           "XDG_DATA_HOME": os.path.join(self.workdir, "data")})
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        # It activates windows as they come and go: where the keyboard lands
        # then is part of what the scripts check.
        self.manager = subprocess.Popen(["openbox", "--sm-disable"], stdin=subprocess.DEVNULL,
                                        stdout=open(os.path.join(self.workdir, "openbox.log"), "w"),
                                        stderr=subprocess.STDOUT, preexec_fn=walk.die_with_parent)
        self.bus, address = walk.start_announcing(
            ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address={fd}"], self.workdir, "dbus.log")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        env = dict(os.environ)
        for var in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_ACCESSIBILITY", "NO_AT_BRIDGE"):
            env.pop(var, None)
        env.update({"QT_QPA_PLATFORM": "xcb", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1",
                    "LC_ALL": "C.UTF-8"})
        self.program = subprocess.Popen([self.program_path], env=env, stdin=subprocess.DEVNULL,
                                        stdout=open(os.path.join(self.workdir, "program.log"), "w"),
                                        stderr=subprocess.STDOUT, preexec_fn=walk.die_with_parent)
        app = walk.find_application("Carvello", time.monotonic() + walk.STEP_TIMEOUT)
        if app is None:
            raise walk.Fault("the program never appeared on the accessibility bus")
        driver = walk.Driver(app, self.program, self.verbose)
        driver.log_in(os.environ.get("CARVELLO_A11Y_PASSWORD", "CARVELLO"))
        driver.wait_for(walk.LAUNCHER_TILES, "the launcher")
        return driver

    def stop(self, failed):
        walk.stop(self.program)
        log_path = os.path.join(self.workdir, "program.log")
        if failed and os.path.exists(log_path):
            with open(log_path, errors="replace") as log:
                tail = log.readlines()[-40:]
            if tail:
                print("last lines of the program's output:\n" + "".join(tail), flush=True)
        walk.stop(self.manager)
        walk.stop(self.xvfb)
        walk.stop(self.bus)


def missing_tools(args):
    return walk.missing_tools(args) + ([] if shutil.which("openbox") else ["openbox"])


def press_key(name, times=1, control=False):
    """Sends a key through the X server to the window that has the focus."""
    import pyatspi
    for _ in range(times):
        # The left Control key, held by its key code (37 in the X server's
        # default map): a key symbol can only be pressed and released at once.
        if control:
            pyatspi.Registry.generateKeyboardEvent(37, None, pyatspi.KEY_PRESS)
        pyatspi.Registry.generateKeyboardEvent(KEYS.get(name, ord(name[0])), None, pyatspi.KEY_SYM)
        if control:
            pyatspi.Registry.generateKeyboardEvent(37, None, pyatspi.KEY_RELEASE)
        time.sleep(0.08)


def focused(driver, wanted, what):
    """Waits until the object with the keyboard focus satisfies `wanted`."""
    import pyatspi
    deadline = time.monotonic() + walk.STEP_TIMEOUT
    last = None
    while time.monotonic() < deadline:
        driver.check_alive()
        for acc in driver.find_showing_where(lambda a: a.getState().contains(pyatspi.STATE_FOCUSED)):
            last = (acc.getRoleName(), acc.name)
            if wanted(acc):
                return acc
        time.sleep(0.1)
    raise walk.Fault(f"the keyboard is not on {what} (it is on {last!r})")


def window_saying(driver, needle, what):
    """The showing top-level window one of whose texts holds `needle`, and
    every text heard in it."""
    import pyatspi
    deadline = time.monotonic() + walk.STEP_TIMEOUT
    while time.monotonic() < deadline:
        driver.check_alive()
        tops = [driver.app.getChildAtIndex(i) for i in range(driver.app.childCount)]
        for top in tops:
            try:
                if top is None or not top.getState().contains(pyatspi.STATE_SHOWING):
                    continue
            except Exception:
                continue
            heard = []
            stack = [top]
            while stack:
                acc = stack.pop(0)
                try:
                    if acc.name:
                        heard.append(acc.name)
                    if acc.getRole() == pyatspi.ROLE_LABEL:
                        text = acc.queryText().getText(0, -1)
                        if text and text != acc.name:
                            heard.append(text)
                    stack.extend(c for c in (acc.getChildAtIndex(i) for i in range(acc.childCount)) if c)
                except Exception:
                    continue
            if any(needle in h for h in heard):
                return top, heard
        time.sleep(0.1)
    raise walk.Fault(f"{what} did not appear")


def press_in(driver, top, name, what):
    import pyatspi
    stack = [top]
    while stack:
        acc = stack.pop()
        try:
            if acc.getRole() == pyatspi.ROLE_PUSH_BUTTON and acc.name.replace("&", "") == name:
                if driver.press(acc):
                    return
            stack.extend(c for c in (acc.getChildAtIndex(i) for i in range(acc.childCount)) if c)
        except Exception:
            continue
    raise walk.Fault(f"could not press {what}")


def run_reader(doc, walk_through, prefix, steps):
    """The main of a reader script: its arguments, the tools it needs (77
    when one is missing), a desk in a folder of its own and `walk_through`
    (session -> what to print when all went as expected) under an alarm of
    `steps` step timeouts. Returns the exit code."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--program", default=os.environ.get("CARVELLO_PROGRAM", "build/src/carvello"))
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    walk.reexec_with_system_python()
    args.valgrind = False
    missing = missing_tools(args)
    if missing:
        print("skipped: missing " + ", ".join(missing), flush=True)
        return walk.SKIP
    args.program = os.path.abspath(args.program)
    if not os.access(args.program, os.X_OK):
        print(f"no program at {args.program}", flush=True)
        return 1
    for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT, signal.SIGALRM):
        signal.signal(number, walk.on_signal)
    signal.alarm(int(walk.STEP_TIMEOUT * steps))
    workdir = tempfile.mkdtemp(prefix=prefix)
    session = DeskSession(workdir, args.program, args.verbose)
    result = 0
    try:
        print(walk_through(session), flush=True)
    except walk.Fault as fault:
        result = 1
        print(f"FAULT: {fault}", flush=True)
    except walk.Stopped as stopped:
        result = 1
        print(f"stopped by {stopped}", flush=True)
    finally:
        signal.alarm(0)
        session.stop(result != 0)
        shutil.rmtree(workdir, ignore_errors=True)
    return result
