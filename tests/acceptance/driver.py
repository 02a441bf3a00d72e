"""Black-box driving of the built app through its accessibility tree.

A Session starts everything a scenario needs as separate processes: a private D-Bus session
bus, a private Xvfb display, the accessibility bus, the reference web service and the app.
It finds controls by role and name (waiting for them), presses them, types into them through
generated key events, reads texts and states, and saves a screenshot and a dump of the tree
at each step and on failure, under <build dir>/acceptance/<scenario>/. Every process it
started is stopped when the session ends, also on failure, on a signal and on its own
time-out.

Usage:
    with Session("sign_in") as session:
        server = session.start_server()
        app = session.start_app(server)
        app.press(BUTTON, "Sign in")
"""

import ctypes
import json
import os
import re
import shutil
import signal
import ssl
import subprocess
import sys
import time
import traceback
import urllib.request

# Filled in by Session once the buses are up: pyatspi reads the bus addresses on import.
pyatspi = None

# Role names as the tree reports them.
BUTTON = "push button"
TOGGLE = "toggle button"
LABEL = "label"
TEXT = "text"
PASSWORD = "password text"
LIST = "list"
LIST_ITEM = "list item"
PROGRESS = "progress bar"
PANEL = "panel"
SLIDER = "slider"

# Roles a person operates; each must have a name and an action.
OPERABLE_ROLES = {BUTTON, TOGGLE, LIST_ITEM, "check box", "radio button", "slider",
                  "spin button", "combo box"}
EDITABLE_ROLES = {TEXT, PASSWORD}
# Operated by stepping, not pressing.
ADJUSTABLE_ROLES = {"slider", "spin button"}

DEFAULT_WAIT = 15.0
FAKETIME_LIBRARY = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1"
POLL = 0.05


class ScenarioFailure(AssertionError):
    pass


def _die_with_parent():
    # A child left behind by a killed scenario would keep the display or a port busy.
    libc = ctypes.CDLL("libc.so.6", use_errno=True)
    libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def _build_dir():
    for i, arg in enumerate(sys.argv):
        if arg == "--build-dir" and i + 1 < len(sys.argv):
            return os.path.abspath(sys.argv[i + 1])
    if os.environ.get("POLLEN_BUILD_DIR"):
        return os.path.abspath(os.environ["POLLEN_BUILD_DIR"])
    return os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "build"))


class Timeout(Exception):
    pass


def _on_alarm(signum, frame):
    raise Timeout("the scenario ran out of time")


def _on_terminate(signum, frame):
    raise Timeout("the scenario was stopped by signal %d" % signum)


def wait_until(condition, what, timeout=DEFAULT_WAIT):
    """Polls condition() until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # a node that vanished between two calls
            if isinstance(error, Timeout):
                raise
            last_error = error
        if time.monotonic() > deadline:
            detail = " (last error: %s)" % last_error if last_error else ""
            raise ScenarioFailure("timed out after %.0f s waiting for %s%s"
                                  % (timeout, what, detail))
        time.sleep(POLL)


class Node:
    """One accessible object, read at the moment of the call."""

    def __init__(self, accessible):
        self.accessible = accessible

    @property
    def role(self):
        return self.accessible.getRoleName()

    @property
    def name(self):
        return self.accessible.name or ""

    @property
    def description(self):
        return self.accessible.description or ""

    def states(self):
        state = self.accessible.getState()
        names = []
        for label, value in (("showing", pyatspi.STATE_SHOWING),
                             ("enabled", pyatspi.STATE_ENABLED),
                             ("focusable", pyatspi.STATE_FOCUSABLE),
                             ("focused", pyatspi.STATE_FOCUSED),
                             ("checkable", pyatspi.STATE_CHECKABLE),
                             ("checked", pyatspi.STATE_CHECKED),
                             ("selectable", pyatspi.STATE_SELECTABLE),
                             ("selected", pyatspi.STATE_SELECTED),
                             ("editable", pyatspi.STATE_EDITABLE)):
            if state.contains(value):
                names.append(label)
        return names

    def has_state(self, label):
        return label in self.states()

    @property
    def showing(self):
        return self.accessible.getState().contains(pyatspi.STATE_SHOWING)

    @property
    def enabled(self):
        return self.accessible.getState().contains(pyatspi.STATE_ENABLED)

    @property
    def checked(self):
        return self.accessible.getState().contains(pyatspi.STATE_CHECKED)

    @property
    def selected(self):
        return self.accessible.getState().contains(pyatspi.STATE_SELECTED)

    def actions(self):
        try:
            action = self.accessible.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(i) for i in range(action.nActions)]

    def do(self, action_name):
        action = self.accessible.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == action_name:
                action.doAction(i)
                return
        raise ScenarioFailure("%s has no %s action (it has %s)"
                              % (self, action_name, self.actions()))

    def text(self):
        try:
            text = self.accessible.queryText()
        except NotImplementedError:
            return self.name
        return text.getText(0, -1)

    def value(self):
        """The current value of a slider."""
        return self.accessible.queryValue().currentValue

    def children(self):
        return [Node(child) for child in self.accessible if child is not None]

    def __str__(self):
        return "%s %r" % (self.role, self.name)


class Server:
    """The reference web service as a separate process, restartable on the same port."""

    def __init__(self, session, fixture=None):
        self.session = session
        self.fixture = fixture
        self.data_dir = os.path.join(session.out_dir, "devserver")
        os.makedirs(self.data_dir, exist_ok=True)
        self.process = None
        self.port = 0
        self.base_url = None
        self.ca_file = None

    def start(self):
        log_path = os.path.join(self.session.out_dir, "devserver.log")
        args = [os.path.join(self.session.build_dir, "tools", "devserver", "pollen-devserver"),
                "--address", "127.0.0.1", "--port", str(self.port), "--data-dir", self.data_dir]
        if self.fixture:
            args += ["--fixture", self.fixture]
        self.process = self.session.spawn(args, stdout=subprocess.PIPE,
                                          stderr=open(log_path, "a"))
        # The service names its address, then its CA file, then its control endpoint.
        for line in iter(self.process.stdout.readline, b""):
            line = line.decode().strip()
            if line.startswith("pollen-devserver listening on "):
                self.base_url = line.split(" on ", 1)[1]
                self.port = int(self.base_url.rsplit(":", 1)[1])
            elif line.startswith("CA certificate: "):
                self.ca_file = line.split(": ", 1)[1]
            elif line.startswith("Control endpoint"):
                break
        if not self.base_url or not self.ca_file:
            raise ScenarioFailure("the reference web service did not start (see %s)" % log_path)
        return self

    def stop(self):
        self.session.stop(self.process)
        self.process = None

    def requests(self, method_and_path):
        """How many requests of this kind ("GET /api/v1/points") the service has logged."""
        with open(os.path.join(self.session.out_dir, "devserver.log")) as log:
            return sum(1 for line in log if (" %s -> " % method_and_path) in line)

    def _request(self, method, path):
        context = ssl.create_default_context(cafile=self.ca_file)
        request = urllib.request.Request(self.base_url + path, method=method)
        with urllib.request.urlopen(request, context=context, timeout=10) as answer:
            return json.loads(answer.read().decode())

    def uploads(self):
        """Every upload the service holds, each with its parameters as a dict."""
        uploads = self._request("GET", "/_devserver/uploads")["uploads"]
        for upload in uploads:
            upload["form"] = {name: value for name, value in upload["parameters"]}
        return uploads


class App:
    """The built app as a separate process, and its accessible application."""

    def __init__(self, session, server, storage, extra_args, clock_speed=None):
        self.session = session
        args = [os.path.join(session.build_dir, "src", "pollen"),
                "--storage-dir", storage, "--ca-file", server.ca_file,
                "--api-host", server.base_url, "--second-host", server.base_url,
                "--download-host", server.base_url] + list(extra_args)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   QT_QUICK_BACKEND="software", QT_ACCESSIBILITY="1")
        env.pop("QT_IM_MODULE", None)
        if clock_speed:
            # The app's clocks, timers and waits run clock_speed times faster: minutes of a
            # device left alone pass in seconds, with nothing in the app changed for it.
            env.update(LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME="+0 x%d" % clock_speed,
                       FAKETIME_DONT_RESET="1")
        self.log_path = os.path.join(session.out_dir, "pollen.log")
        self.process = session.spawn(args, env=env, stdout=open(self.log_path, "a"),
                                     stderr=subprocess.STDOUT)
        self.root = Node(wait_until(self._find_application, "the app in the accessibility tree"))
        # No window manager runs here to make a full-screen window fill the screen; do its part.
        width, height = session.screen_size

        def fill_screen():
            if self._window_size() == (width, height):
                return True
            subprocess.run(["xdotool", "search", "--name", "^Pollen$", "windowmove", "%@", "0",
                            "0", "windowsize", "%@", str(width), str(height)],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=20)
            time.sleep(0.2)
            return False
        wait_until(fill_screen, "the window to fill the %dx%d screen" % (width, height))

    def _window_size(self):
        frame = self.root.children()[0].accessible
        extents = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (extents.width, extents.height)

    def _find_application(self):
        if self.process.poll() is not None:
            raise ScenarioFailure("the app exited with %s (see %s)"
                                  % (self.process.returncode, self.log_path))
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is not None and application.get_process_id() == self.process.pid:
                if application.childCount > 0:
                    return application
        return None

    def quit(self):
        self.session.stop(self.process)

    def wait_exit(self, timeout=DEFAULT_WAIT):
        wait_until(lambda: self.process.poll() is not None, "the app to quit", timeout)

    # ---- finding ---------------------------------------------------------------------------

    def nodes(self, showing_only=True):
        """Every node of the tree, depth first, skipping hidden branches."""
        found = []

        def walk(node, depth):
            is_list = node.role == LIST
            for child in node.children():
                # Rows scrolled out of a list's view are still there to reach.
                if showing_only and not child.showing and not (is_list and child.role == LIST_ITEM):
                    continue
                found.append((depth, child))
                walk(child, depth + 1)

        walk(self.root, 0)
        return found

    def find_all(self, role=None, name=None):
        def matches(node):
            if role is not None and node.role != role:
                return False
            if name is None:
                return True
            if isinstance(name, re.Pattern):
                return bool(name.search(node.name))
            return node.name == name
        return [node for _, node in self.nodes() if matches(node)]

    def find(self, role=None, name=None, timeout=DEFAULT_WAIT, enabled=True):
        """The one showing node of that role and name, waited for."""
        what = "%s %r" % (role or "a control", name.pattern if isinstance(name, re.Pattern)
                          else name)

        def look():
            nodes = self.find_all(role, name)
            if enabled:
                nodes = [node for node in nodes if node.enabled]
            return nodes[0] if nodes else None
        return wait_until(look, what + (" (enabled)" if enabled else ""), timeout)

    def absent(self, role=None, name=None, timeout=DEFAULT_WAIT):
        wait_until(lambda: not self.find_all(role, name), "%s %r to go" % (role, name), timeout)

    # ---- operating -------------------------------------------------------------------------

    def press(self, role, name, timeout=DEFAULT_WAIT):
        node = self.find(role, name, timeout)
        node.do("Press")
        return node

    def toggle(self, role, name, timeout=DEFAULT_WAIT):
        node = self.find(role, name, timeout)
        node.do("Toggle")
        return node

    def type_into(self, role, name, text, timeout=DEFAULT_WAIT):
        """Focuses the text box and types text through generated key events."""
        node = self.find(role, name, timeout)
        node.do("SetFocus")
        wait_until(lambda: node.has_state("focused"), "%s to take the focus" % node)
        for character in text:
            pyatspi.Registry.generateKeyboardEvent(_keysym(character), None, pyatspi.KEY_SYM)
        # Key events travel through the X server: wait until the field holds them all.
        if role != PASSWORD:
            wait_until(lambda: node.text() == text, "%s to read %r" % (node, text))
        else:
            wait_until(lambda: len(node.text()) == len(text),
                       "%s to hold %d characters" % (node, len(text)))
        return node

    def press_key(self, keysym_name):
        keysym = _XLIB.XStringToKeysym(keysym_name.encode())
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)

    def read(self, role, name_pattern, timeout=DEFAULT_WAIT):
        """The name of the one showing node whose name matches the pattern."""
        return self.find(role, re.compile(name_pattern), timeout, enabled=False).name

    # ---- the tree as text ------------------------------------------------------------------

    def dump(self):
        lines = []
        for depth, node in self.nodes():
            actions = node.actions()
            line = "%s%s %r" % ("  " * depth, node.role, node.name)
            if node.description and node.description != node.name:
                line += " description=%r" % node.description
            line += " [%s]" % ", ".join(node.states())
            if actions:
                line += " actions=%s" % ",".join(actions)
            lines.append(line)
        return "\n".join(lines) + "\n"

    def unusable_controls(self):
        """Showing controls a person operates that lack a name or their action."""
        faults = []
        for _, node in self.nodes():
            role = node.role
            if role in OPERABLE_ROLES:
                if not node.name.strip():
                    faults.append("%s without a name" % role)
                actions = set(node.actions())
                wanted = {"Increase", "Decrease"} if role in ADJUSTABLE_ROLES else {"Press", "Toggle"}
                if not actions & wanted:
                    faults.append("%s without a %s action" % (node, " or ".join(sorted(wanted))))
            elif role in EDITABLE_ROLES:
                if not node.name.strip() and not node.description.strip():
                    faults.append("%s without a name or description" % role)
            elif role == LABEL and not node.name.strip():
                faults.append("label without a text")
        return faults


_XLIB = None


def _keysym(character):
    # Latin-1 characters are their own keysym; the rest use the Unicode keysym range.
    code = ord(character)
    if 0x20 <= code <= 0x7E or 0xA0 <= code <= 0xFF:
        return code
    return 0x01000000 | code


class Session:
    """Everything one scenario starts, and the record of its steps."""

    def __init__(self, name, timeout=150):
        self.name = name
        self.timeout = timeout
        self.build_dir = _build_dir()
        self.out_dir = os.path.join(self.build_dir, "acceptance", name)
        self.processes = []
        self.step_number = 0
        self.app = None
        self.started = time.monotonic()

    # ---- processes -------------------------------------------------------------------------

    def spawn(self, args, **kwargs):
        # Own process group, so stopping a process stops whatever it started.
        process = subprocess.Popen(args, start_new_session=True, preexec_fn=_die_with_parent,
                                   **kwargs)
        self.processes.append(process)
        return process

    def stop(self, process, grace=5.0):
        if process is None or process.poll() is not None:
            if process is not None:
                self._reap_group(process)
            return
        try:
            os.killpg(process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
        self._reap_group(process)

    def _reap_group(self, process):
        # Children of a process that already ended (a launcher's daemons) share its group.
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass

    def _start_buses_and_display(self):
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise ScenarioFailure("the private D-Bus session did not start")
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address

        read_end, write_end = os.pipe()
        # POLLEN_ACCEPTANCE_SCREEN (e.g. 800x1280) runs the scenarios on another screen size.
        screen = os.environ.get("POLLEN_ACCEPTANCE_SCREEN", "1024x768")
        self.screen_size = tuple(int(side) for side in screen.split("x"))
        self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen + "x24",
                    "-nolisten", "tcp", "-noreset"],
                   pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        display = b""
        while not display.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            display += chunk
        os.close(read_end)
        if not display.strip():
            raise ScenarioFailure("Xvfb did not start")
        os.environ["DISPLAY"] = ":" + display.decode().strip()
        for variable in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "QT_IM_MODULE"):
            os.environ.pop(variable, None)
        runtime = os.path.join(self.out_dir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        os.environ["XDG_RUNTIME_DIR"] = runtime

        self.spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Asking the bus for the name, not calling the launcher, which would start another.
        from gi.repository import Gio, GLib
        connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def a11y_bus_up():
            reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                         "org.freedesktop.DBus", "NameHasOwner",
                                         GLib.Variant("(s)", ("org.a11y.Bus",)), None,
                                         Gio.DBusCallFlags.NONE, -1, None)
            return reply.unpack()[0]
        wait_until(a11y_bus_up, "the accessibility bus")

        global pyatspi, _XLIB
        import pyatspi as atspi_module
        pyatspi = atspi_module
        _XLIB = ctypes.CDLL("libX11.so.6")
        _XLIB.XStringToKeysym.restype = ctypes.c_ulong

    # ---- scenario parts --------------------------------------------------------------------

    def start_server(self, fixture=None):
        return Server(self, fixture).start()

    def start_app(self, server, storage_name="storage", extra_args=(), clock_speed=None):
        storage = os.path.join(self.out_dir, storage_name)
        os.makedirs(storage, mode=0o700, exist_ok=True)
        self.app = App(self, server, storage, extra_args, clock_speed)
        return self.app

    def step(self, label):
        """Saves a screenshot and the tree of the screen as it is now."""
        self.step_number += 1
        stem = os.path.join(self.out_dir, "%02d-%s" % (self.step_number, label))
        self.screenshot(stem + ".png")
        if self.app is not None and self.app.process.poll() is None:
            with open(stem + ".tree.txt", "w") as out:
                out.write(self.app.dump())
        print("step %d: %s (%.1f s)" % (self.step_number, label,
                                        time.monotonic() - self.started), flush=True)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=20)

    def check_screen(self, label):
        """A step whose every showing control must be usable through the tree."""
        self.step(label)
        faults = self.app.unusable_controls()
        if faults:
            raise ScenarioFailure("on %s: %s" % (label, "; ".join(faults)))

    # ---- life ------------------------------------------------------------------------------

    def __enter__(self):
        shutil.rmtree(self.out_dir, ignore_errors=True)
        os.makedirs(self.out_dir)
        signal.signal(signal.SIGALRM, _on_alarm)
        signal.signal(signal.SIGTERM, _on_terminate)
        signal.signal(signal.SIGINT, _on_terminate)
        signal.alarm(self.timeout)
        try:
            self._start_buses_and_display()
        except BaseException:
            self._stop_all()
            raise
        return self

    def __exit__(self, kind, error, trace):
        signal.alarm(0)
        if error is not None:
            message = "".join(traceback.format_exception(kind, error, trace))
            try:
                stem = os.path.join(self.out_dir, "failure")
                self.screenshot(stem + ".png")
                if self.app is not None and self.app.process.poll() is None:
                    with open(stem + ".tree.txt", "w") as out:
                        out.write(self.app.dump())
            except BaseException as extra:
                message += "\n(saving the failure record failed: %s)" % extra
            with open(os.path.join(self.out_dir, "failure.txt"), "w") as out:
                out.write(message)
            print("FAILED: %s\nscreenshot and tree: %s/failure.png, failure.tree.txt"
                  % (error, self.out_dir), file=sys.stderr, flush=True)
        self._stop_all()
        print("%s: %s in %.1f s" % (self.name, "failed" if error else "passed",
                                    time.monotonic() - self.started), flush=True)
        if error is not None:
            sys.exit(1)
        return False

    def _stop_all(self):
        # The app first (it talks to the rest), then the others, newest first.
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        signal.signal(signal.SIGINT, signal.SIG_IGN)
        for process in reversed(self.processes):
            try:
                self.stop(process)
            except Exception as error:
                print("could not stop %s: %s" % (process.args[0], error), file=sys.stderr)
