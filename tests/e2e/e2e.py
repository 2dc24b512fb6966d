#!/usr/bin/env python3
"""End-to-end scenarios: the real program, seen and driven from outside.

Each scenario makes a portable copy of the program (the executable and its
help file in a fresh folder, with a prepared "pl.ini" or none), starts it in
an X server of its own with the probe preloaded, drives it with xdotool the
way a user does (clicks at the places the probe reports, keys, typing), and
checks what the windows show while it runs, then "pl.ini" and "Tmp" after it
has ended. The program and the X server are always stopped at the end.

    e2e.py SCENARIO --program EXE --probe PROBE.so --pack-tool TOOL --samples DIR
           [--installed PREFIX]

The scenario "installed" runs PREFIX/bin/pictolumina where a scratch install
put it, instead of a portable copy.

Environment: PL_E2E_SHOTS=DIR saves screenshots of the main moments there;
PL_E2E_KEEP=1 keeps the scenario's folder; PL_E2E_TIMEOUT sets how many
seconds a wait may take (default 30).
"""

import argparse
import errno
import itertools
import json
import os
import re
import select
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import traceback
import zlib

TIMEOUT = float(os.environ.get("PL_E2E_TIMEOUT", "30"))
SCREEN = (1024, 768)
MAIN_TITLE = "Norwick Pictolumina 2.0 "
APP_TITLE = "Pictolumina 2.0"
TMP_MARK = ".pictolumina-tmp"  # marks the "Tmp" that the program made


class Failure(Exception):
    pass


class Skip(Exception):
    """The scenario cannot be set up on this machine (the reason says why)."""


SKIPPED = 77  # ctest's SKIP_RETURN_CODE


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}: expected {expected!r}, got {actual!r}")


def lower_az(text):
    """Lower case for the letters A to Z only, as the status bar shows sources."""
    return "".join(chr(ord(c) + 32) if "A" <= c <= "Z" else c for c in text)


def image_count(path):
    """Images in a glyph strip: width div height, 1 to 4."""
    with open(path, "rb") as f:
        header = f.read(26)
    width, height = struct.unpack_from("<ii", header, 18)
    return max(1, min(4, width // abs(height)))


# ---------------------------------------------------------------- ini files

class Ini:
    """A settings file as another program would read it: sections and keys
    in file order, names compared without regard to case."""

    def __init__(self, data):
        self.raw = data
        self.text = data.decode("utf-8")  # the program writes UTF-8
        self.sections = []  # [(name, [(key, value)])]
        for line in self.text.replace("\r\n", "\n").split("\n"):
            line = line.strip()
            if not line or line.startswith(";"):
                continue
            if line.startswith("[") and line.endswith("]"):
                self.sections.append((line[1:-1], []))
            elif "=" in line and self.sections:
                key, value = line.split("=", 1)
                self.sections[-1][1].append((key.strip(), value.strip()))

    def section(self, name):
        found = [keys for n, keys in self.sections if n.lower() == name.lower()]
        check(len(found) <= 1, f"pl.ini holds section [{name}] {len(found)} times:\n{self.text}")
        return found[0] if found else None

    def keys(self, section):
        keys = self.section(section)
        check(keys is not None, f"pl.ini has no section [{section}]:\n{self.text}")
        return [k for k, _ in keys]

    def get(self, section, key):
        keys = self.section(section) or []
        found = [v for k, v in keys if k.lower() == key.lower()]
        check(len(found) <= 1, f"pl.ini holds [{section}] {key} {len(found)} times")
        return found[0] if found else None

    def items(self, section):
        """The entries of a list section, in the order of their keys' numbers."""
        keys = self.section(section)
        if keys is None:
            return []
        numbered = []
        for k, v in keys:
            m = re.fullmatch(r"Item_?(\d+)", k, re.IGNORECASE)
            if m:
                numbered.append((int(m.group(1)), v))
        return [v for _, v in sorted(numbered)]


def ini_text(sections, newline="\n"):
    out = []
    for name, keys in sections:
        out.append(f"[{name}]")
        out.extend(f"{k}={v}" for k, v in keys)
        out.append("")
    return newline.join(out)


# ---------------------------------------------------------------- a session

class Session:
    """One run of the program in its own X server, from its own portable copy."""

    def __init__(self, args, name):
        self.args = args
        self.name = name
        self.root = tempfile.mkdtemp(prefix="pl-e2e-")
        self.app = os.path.join(self.root, "app")
        self.run_dir = os.path.join(self.root, "run")
        self.work = os.path.join(self.root, "Work")
        for d in (self.app, self.run_dir, self.work):
            os.mkdir(d)
        self.probe_file = os.path.join(self.run_dir, "probe.json")
        self.log_path = os.path.join(self.run_dir, "program.log")
        self.xvfb = None
        self.proc = None
        self.display = None
        self.last = None
        self.shots = os.environ.get("PL_E2E_SHOTS")
        self.screen = SCREEN  # a scenario may ask for another before its first start
        # Under --wm, a scenario may ask before its first start for a window
        # manager that places every new window itself, at this frame position,
        # whatever place the program asked for.
        self.wm_places_at = None
        self.undo = []  # what stop() puts back, last first (mounts, locks)

    # -- fixtures

    def glyph_dir(self, name, files, extra=()):
        """A folder of glyphs copied from the samples: files maps the new
        name to the sample's name."""
        path = os.path.join(self.work, name)
        os.makedirs(path, exist_ok=True)
        for new, sample in files.items():
            shutil.copyfile(os.path.join(self.args.samples, sample), os.path.join(path, new))
        for new, content in extra:
            target = os.path.join(path, new)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(content)
        return path

    def pack(self, name, samples):
        """A pack made by the pack tool from sample glyphs; returns its path."""
        path = os.path.join(self.work, name)
        files = [os.path.join(self.args.samples, s) for s in samples]
        subprocess.run([self.args.pack_tool, "create", path, *files], check=True,
                       stdout=subprocess.DEVNULL)
        return path

    def pack_names(self, path):
        """The stored names of a pack, in pack order, as the pack tool lists them."""
        out = subprocess.run([self.args.pack_tool, "list", path], check=True,
                             capture_output=True, text=True).stdout
        return [line.split("\t", 4)[4] for line in out.splitlines() if "\t" in line]

    def write_ini(self, data):
        with open(os.path.join(self.app, "pl.ini"), "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("utf-8"))

    def ini(self):
        path = os.path.join(self.app, "pl.ini")
        check(os.path.exists(path), "no pl.ini beside the program")
        with open(path, "rb") as f:
            return Ini(f.read())

    @property
    def home(self):
        return os.path.join(self.run_dir, "home")

    @property
    def tmp(self):
        return os.path.join(self.app, "Tmp")

    def tmp_files(self):
        """The glyph files in Tmp, without the mark of the program's own folder."""
        return [n for n in os.listdir(self.tmp) if n != TMP_MARK]

    @property
    def home(self):
        return os.path.join(self.run_dir, "home")

    # -- start and stop

    def install(self):
        """The portable copy: the program and its help in the app folder."""
        program = os.path.join(self.app, "pictolumina")
        if not os.path.exists(program):
            shutil.copy2(self.args.program, program)
            shutil.copy2(os.path.join(os.path.dirname(self.args.program), "Pictolumina.hlp"),
                         self.app)
        return program

    def start(self, cwd=None, argv=(), installed=None, env_extra=None):
        """Starts the portable copy, or the program under an installed
        prefix; argv follows the program's name; env_extra adds to its
        environment. Again after it has ended, in the same X server."""
        if self.xvfb is None:
            self._start_xvfb()
            if self.args.wm:
                self._start_window_manager()
        program = os.path.join(installed, "bin", "pictolumina") if installed else self.install()
        # What the probe saw of an earlier run is no news of this one.
        if os.path.exists(self.probe_file):
            os.remove(self.probe_file)
        self.last = None
        env = dict(os.environ)
        for var in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "SESSION_MANAGER"):
            env.pop(var, None)
        home = self.home
        runtime = os.path.join(self.run_dir, "runtime")
        os.makedirs(home, exist_ok=True)
        os.makedirs(runtime, 0o700, exist_ok=True)
        env.update(DISPLAY=self.display, QT_QPA_PLATFORM="xcb", PL_PROBE_OUT=self.probe_file,
                   HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8",
                   LD_PRELOAD=" ".join(self._asan_runtime(program) + [self.args.probe]))
        env.update(env_extra or {})
        if getattr(self, "log", None):
            self.log.close()
        self.log = open(self.log_path, "ab")
        self.proc = subprocess.Popen([program, *argv], cwd=cwd or self.work, env=env,
                                     stdout=self.log,
                                     stderr=subprocess.STDOUT, start_new_session=True)
        # Shown, though perhaps not yet drawn: a first-run box comes first.
        self.wait("the main window", lambda snap: self.find_window(snap, MAIN_TITLE),
                  boxes_allowed=True)

    def _start_window_manager(self):
        """A real window manager (openbox), as every user has one: frames,
        placement and focus as on a desktop."""
        env = dict(os.environ, DISPLAY=self.display, HOME=os.path.join(self.run_dir, "wm-home"))
        os.makedirs(env["HOME"], exist_ok=True)
        command = ["openbox", "--sm-disable"]
        if self.wm_places_at:
            # The desktop's own settings with one rule for every window.
            with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as f:
                rc = f.read()
            x, y = self.wm_places_at
            rule = ('<applications><application class="*"><position force="yes">'
                    f'<x>{x}</x><y>{y}</y></position></application>')
            check("<applications>" in rc, "no applications section in openbox's rc.xml")
            config = os.path.join(env["HOME"], "rc.xml")
            with open(config, "w", encoding="utf-8") as f:
                f.write(rc.replace("<applications>", rule, 1))
            command += ["--config-file", config]
        self.wm = subprocess.Popen(command, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        # Ready once it has claimed the screen for itself.
        deadline = time.monotonic() + TIMEOUT
        while True:
            check(self.wm.poll() is None, "the window manager did not start")
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                 capture_output=True, text=True).stdout
            if "window id" in out:
                return
            check(time.monotonic() < deadline, "the window manager did not start")
            time.sleep(0.05)

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % self.screen,
             "-dpi", "96", "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + TIMEOUT
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            check(left > 0 and self.xvfb.poll() is None, "Xvfb did not start")
            if select.select([read_end], [], [], left)[0]:
                chunk = os.read(read_end, 16)
                check(chunk, "Xvfb did not start")
                number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()

    @staticmethod
    def _asan_runtime(program):
        """An ASan build needs its runtime loaded before the probe."""
        out = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
        m = re.search(r"(\S*libasan\.so\S*) => (\S+)", out)
        return [m.group(2)] if m else []

    def wait_exit(self):
        """Waits for the program to end by itself; returns its exit code."""
        try:
            code = self.proc.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")
        return code

    def stop(self):
        for p in (self.proc, getattr(self, "wm", None), self.xvfb):
            if p is not None and p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.wait()
        if getattr(self, "log", None):
            self.log.close()
        while self.undo:
            self.undo.pop()()

    def program_log(self):
        try:
            with open(self.log_path, "rb") as f:
                return f.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def shot(self, name):
        if not self.shots or not self.display:
            return
        os.makedirs(self.shots, exist_ok=True)
        subprocess.run(["import", "-display", self.display, "-window", "root",
                        os.path.join(self.shots, f"{self.name}-{name}.png")],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # -- what the probe sees

    def snapshot(self):
        try:
            with open(self.probe_file) as f:
                self.last = json.load(f)
        except (OSError, ValueError):
            pass
        return self.last

    def wait(self, what, predicate, boxes_allowed=False, timeout=TIMEOUT):
        """Polls the probe until predicate(snapshot) gives a true value, and
        returns that value. A message box that the step does not expect ends
        the scenario at once, with its text."""
        deadline = time.monotonic() + timeout
        while True:
            if self.proc.poll() is not None:
                raise Failure(f"the program ended (code {self.proc.returncode}) "
                              f"while waiting for {what}")
            snap = self.snapshot()
            if snap is not None:
                if not boxes_allowed:
                    for w in snap["windows"]:
                        if w["class"] == "QMessageBox":
                            raise Failure(f"unexpected message box while waiting for {what}: "
                                          f"{w['title']!r}: {w.get('text')!r}")
                result = predicate(snap)
                if result:
                    return result
            if time.monotonic() > deadline:
                raise Failure(f"timed out waiting for {what}{self._windows_seen()}")
            time.sleep(0.05)

    def _windows_seen(self):
        """Where the windows stood at the last look, frames included, for a
        step that timed out."""
        if not self.last:
            return ""
        places = []
        for w in self.last.get("windows", []):
            # What the X server says beside what the program believes: a
            # window manager that moved the window unseen shows here.
            out = subprocess.run(["xwininfo", "-id", str(w["wid"])], capture_output=True,
                                 text=True, env=dict(os.environ, DISPLAY=self.display)).stdout
            absolute = re.findall(r"Absolute upper-left [XY]:\s*(-?\d+)", out)
            places.append(f"{w['title']!r} framed at {self.frame_rect(w)}, "
                          f"client at ({w['x']}, {w['y']}), X server: {tuple(map(int, absolute))}")
        return "; windows: " + "; ".join(places)

    @staticmethod
    def find_window(snap, title=None, cls=None, name=None):
        for w in snap["windows"]:
            if title is not None and w["title"] != title:
                continue
            if cls is not None and w["class"] != cls:
                continue
            if name is not None and w["name"] != name:
                continue
            return w
        return None

    def wait_window(self, title=None, cls=None, name=None, what=None, boxes_allowed=False):
        """A window once it is on the screen, mapped and drawn."""
        what = what or f"window {title or cls or name!r}"

        def shown(snap):
            w = self.find_window(snap, title, cls, name)
            return w if w and w["exposed"] else None

        return self.wait(what, shown, boxes_allowed=boxes_allowed)

    def wait_gone(self, title=None, cls=None, name=None, what=None, timeout=TIMEOUT):
        self.wait(what or f"window {title or cls or name!r} to close",
                  lambda s: self.find_window(s, title, cls, name) is None, boxes_allowed=True,
                  timeout=timeout)

    @staticmethod
    def child(window, name):
        for c in window["children"]:
            if c["name"] == name:
                return c
        raise Failure(f"window {window['title']!r} has no control {name!r}")

    def control(self, title, name):
        snap = self.snapshot()
        w = self.find_window(snap, title)
        check(w is not None, f"window {title!r} is not shown")
        return self.child(w, name)

    def main_control(self, name):
        return self.control(MAIN_TITLE, name)

    def frame_rect(self, window, scale=1):
        """Left, top, right and bottom of a window with the frame that the
        window manager drew around it (none on a bare X server); in device
        pixels at a screen scale other than 1."""
        out = subprocess.run(["xprop", "-id", str(window["wid"]), "_NET_FRAME_EXTENTS"],
                             capture_output=True, text=True,
                             env=dict(os.environ, DISPLAY=self.display)).stdout
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        left, right, top, bottom = (int(v) for v in m.groups()) if m else (0, 0, 0, 0)
        return (round(window["x"] * scale) - left, round(window["y"] * scale) - top,
                round((window["x"] + window["w"]) * scale) + right,
                round((window["y"] + window["h"]) * scale) + bottom)

    def settled_frame_rect(self, title):
        """frame_rect once the window has stopped moving: a window manager may
        still put the frame where the window asked after the first look."""
        last = None
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            rect = self.frame_rect(self.find_window(self.snapshot(), title))
            if rect == last:
                return rect
            last = rect
            time.sleep(0.3)
        raise Failure(f"window {title!r} kept moving")

    def status(self):
        bar = self.main_control("SBar")
        return bar["panels"], bar.get("hint", "")

    def visible_glyphs(self):
        w = self.find_window(self.snapshot(), MAIN_TITLE)
        return [c for c in (self.child(w, f"SpeedButton{k}") for k in range(1, 43))
                if c["visible"]]

    def wait_status(self, source, count_text, what=None):
        """Waits until the status bar names the source and its count."""
        want = [lower_az(source), count_text]

        def shows(snap):
            w = self.find_window(snap, MAIN_TITLE)
            return w and self.child(w, "SBar")["panels"] == want

        self.wait(what or f"the status bar to show {want}", shows)
        # The grid grows to its glyphs as the status shows them: the window
        # takes its size and place before the next step clicks in it.
        self.settled_frame_rect(MAIN_TITLE)
        panels, hint = self.status()
        check_equal(hint, lower_az(source), "status bar hint")

    def recent_items(self):
        """The recent-sources menu: (text, checked) per entry."""
        menu = self.main_control("MRU")
        return [(a["text"], a["checked"]) for a in menu["actions"] if not a["separator"]]

    # -- the user's hands

    def xdo(self, *argv):
        subprocess.run(["xdotool", *argv], check=True, env=dict(os.environ, DISPLAY=self.display))

    def click_at(self, x, y, double=False):
        # A synchronous move to where the pointer already is waits for a
        # motion that never comes.
        where = subprocess.run(["xdotool", "getmouselocation", "--shell"], check=True,
                               capture_output=True, text=True,
                               env=dict(os.environ, DISPLAY=self.display)).stdout
        if f"X={x}\n" not in where or f"Y={y}\n" not in where:
            self.xdo("mousemove", "--sync", str(x), str(y))
        if double:
            self.xdo("click", "--repeat", "2", "--delay", "80", "1")
        else:
            self.xdo("click", "1")

    def click(self, widget, double=False):
        check(widget["visible"] and widget["enabled"],
              f"{widget['name'] or widget.get('text')!r} cannot be clicked: {widget}")
        self.click_at(widget["x"] + widget["w"] // 2, widget["y"] + widget["h"] // 2, double)

    def click_mark(self, row):
        """The radio mark at the left end of a favourite's row."""
        self.click_at(row["lx"] + row["h"] // 2 + 1, row["cy"])

    def click_control(self, title, name):
        window = self.wait_window(title)
        self.click(self.child(window, name))

    def click_button(self, window, caption):
        """A dialog's button, found by its caption."""
        for c in window["children"]:
            if c["class"].endswith("Button") and c.get("text") == caption and c["visible"]:
                self.click(c)
                return
        raise Failure(f"{window['title']!r} has no button {caption!r}")

    def choose_from_menu(self, button_title, button_name, menu_name, text):
        """Drops a button's menu down and clicks the item with this text."""
        self.click_control(button_title, button_name)
        menu = self.wait_window(name=menu_name, what=f"menu {menu_name}")
        self.shot(f"menu-{menu_name}")
        for a in menu["actions"]:
            if a["text"] == text and a["visible"] and not a["separator"]:
                check(a["enabled"], f"menu item {text!r} is disabled")
                self.click_at(a["cx"], a["cy"])
                self.wait_gone(name=menu_name)
                return
        raise Failure(f"menu {menu_name} has no item {text!r}: {menu['actions']}")

    def type_text(self, text):
        self.xdo("type", "--delay", "15", "--", text)

    def message_box(self, what):
        return self.wait_window(cls="QMessageBox", what=what, boxes_allowed=True)

    def answer_box(self, box, caption):
        self.click_button(box, caption)
        self.wait_gone(cls="QMessageBox", what=f"the box {box.get('text')!r} to close")

    def describe(self):
        """What was on the screen last, for a failure report."""
        if not self.last:
            return "(the probe reported nothing)"
        lines = []
        for w in self.last["windows"]:
            lines.append(f"window {w['title']!r} {w['class']} modal={w['modal']} "
                         f"text={w.get('text')!r}")
            for c in w["children"]:
                if c["visible"] and (c.get("text") or c.get("panels") or c.get("items")):
                    extra = c.get("panels") or [i["text"] for i in c.get("items", [])] \
                        or c.get("text")
                    lines.append(f"  {c['name'] or c['class']}: {extra!r}")
        return "\n".join(lines)


# ---------------------------------------------------------------- fixtures shared by scenarios

# Five glyphs whose names sort differently with and without regard to case.
DIR_GLYPHS = {"bell.bmp": "bell.bmp", "Clock.bmp": "clock.bmp", "arrowup.bmp": "arrowup24.bmp",
              "disk.bmp": "disk_tc.bmp", "heart.bmp": "heart.bmp"}
DIR_ORDER = ["arrowup.bmp", "bell.bmp", "Clock.bmp", "disk.bmp", "heart.bmp"]
SMALL_PACK = ["globe.bmp", "bold24.bmp", "flag_16c.bmp", "chart.bmp", "check_tc.bmp"]


def sample_names(args):
    return sorted(n for n in os.listdir(args.samples) if n.endswith(".bmp"))


def glyph_dir(s, name="Glyphs"):
    # A text file and a sub-folder that the listing must leave out.
    return s.glyph_dir(name, DIR_GLYPHS, extra=[("notes.txt", b"not a glyph\n"),
                                               ("Sub/inner.bmp", b"BM")])


def check_dir_grid(s, folder):
    """The five glyphs of glyph_dir, in order without regard to case, with
    their hints; one page, so no paging."""
    shown = s.visible_glyphs()
    check_equal([g["name"] for g in shown], [f"SpeedButton{k}" for k in range(1, 6)],
                "visible grid buttons")
    for k, (g, name) in enumerate(zip(shown, DIR_ORDER), start=1):
        count = image_count(os.path.join(folder, name))
        # The tooltip shows the hint without its carriage returns.
        check_equal(g.get("hint"), f"{name}\nNumber Of Glyphs: {count}\nGlyph No.:{k}",
                    f"hint of SpeedButton{k}")
    check(not s.main_control("NextBtn")["enabled"], "Next is enabled on a single page")
    check(not s.main_control("PrevBtn")["enabled"], "Prev is enabled on a single page")


def check_app_folder(s):
    """The portable copy holds the program, its help, pl.ini and nothing
    else once the program has ended: no Tmp folder."""
    check_equal(sorted(os.listdir(s.app)), ["Pictolumina.hlp", "pictolumina", "pl.ini"],
                "files beside the program after the end")


def exit_program(s):
    # Just started, the window may still be placed and sized to its grid.
    s.settled_frame_rect(MAIN_TITLE)
    s.click_control(MAIN_TITLE, "ExitBtn")
    code = s.wait_exit()
    check_equal(code, 0, "exit code")
    log = s.program_log()
    check(not re.search(r"ERROR: \w+Sanitizer|runtime error:", log),
          "the sanitizers reported a fault:\n" + log)


# ---------------------------------------------------------------- file-system faults

def _run_or_skip(argv, why):
    r = subprocess.run(argv, capture_output=True, text=True)
    if r.returncode != 0:
        raise Skip(f"{why}: {' '.join(argv)}: {r.stderr.strip()}")


def make_unwritable(s, path):
    """The file or folder cannot be written until the session stops: chmod
    for a user; for root, whom permissions do not stop, the immutable flag."""
    if os.geteuid() != 0:
        mode = os.stat(path).st_mode
        os.chmod(path, mode & ~0o222)
        s.undo.append(lambda: os.chmod(path, mode))
        return
    _run_or_skip(["chattr", "+i", path], "root cannot make a file unwritable here")
    s.undo.append(lambda: subprocess.run(["chattr", "-i", path], capture_output=True))


def make_read_only_folder(s, path):
    """Nobody may write into the folder until the session stops: chmod for a
    user; a read-only bind mount for root."""
    if os.geteuid() != 0:
        make_unwritable(s, path)
        return
    _run_or_skip(["mount", "--bind", path, path], "cannot mount here")
    s.undo.append(lambda: subprocess.run(["umount", "-l", path], capture_output=True))
    _run_or_skip(["mount", "-o", "remount,bind,ro", path], "cannot mount here")


def mount_small_disk(s, path, size):
    """A tmpfs of about size bytes on path until the session stops."""
    if os.geteuid() != 0:
        raise Skip("a full disk is a small tmpfs, and mounting one needs root")
    _run_or_skip(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", path],
                 "cannot mount a tmpfs here")
    s.undo.append(lambda: subprocess.run(["umount", "-l", path], capture_output=True))


def fill_disk(folder):
    """Writes a filler file into the folder until its disk takes no byte
    more; returns the filler's path."""
    filler = os.path.join(folder, ".filler")
    chunk = 64 * 1024
    with open(filler, "wb", buffering=0) as f:
        while chunk:
            try:
                f.write(bytes(chunk))
            except OSError as e:
                check(e.errno == errno.ENOSPC, f"filling the disk: {e}")
                chunk //= 2
    return filler


def exit_with_settings_error(s, glyphs, fault, reason):
    """Starts the program on its stored folder, brings the fault about, and
    exits: the error box names "pl.ini" and the reason (this one, when
    given), stays until it is answered, and the program ends after it with
    "pl.ini" as it was."""
    ini = os.path.join(s.app, "pl.ini")
    with open(ini, "rb") as f:
        before = f.read()
    s.start()
    s.wait_status(glyphs, "5 Glyphs")
    fault()
    s.click_control(MAIN_TITLE, "ExitBtn")
    box = s.message_box("the error box for pl.ini")
    s.shot("settings-error")
    check_equal(box["title"], APP_TITLE, "error box title")
    named = f"Datei {ini} kann nicht erstellt werden. "
    if reason:
        check_equal(box["text"], named + reason, "error box text")
    check(box["text"].startswith(named) and len(box["text"]) > len(named),
          f"the error box does not name pl.ini and the reason: {box['text']!r}")
    s.click_button(box, "OK")
    check_equal(s.wait_exit(), 0, "exit code")
    check(not re.search(r"ERROR: \w+Sanitizer|runtime error:", s.program_log()),
          "the sanitizers reported a fault:\n" + s.program_log())
    with open(ini, "rb") as f:
        check(f.read() == before, "pl.ini changed by the failed save")


# ---------------------------------------------------------------- scenarios

def scenario_first_run(s):
    """No settings file: the information box, then the favourites window, the
    picker from Add Path, the checked entry on OK; the search fills the grid
    and the end stores the source, the recent list and the favourites."""
    glyphs = glyph_dir(s)
    s.start(cwd=s.work)

    box = s.message_box("the first-run box")
    check_equal(box["title"], "Information", "first-run box title")
    # Two lines, however the box breaks them.
    check_equal(re.split(r"[\r\n]+", box["text"]),
                [" No Directorys stored!", "Select your Glyph Dir(s) now!"], "first-run box text")
    buttons = [c["text"] for c in box["children"] if c["class"].endswith("Button") and c["visible"]]
    check_equal(buttons, ["&Ja"], "first-run box buttons")
    s.shot("first-run-box")
    s.answer_box(box, "&Ja")

    fav = s.wait_window("Favorites")
    check(fav["modal"], "the favourites window is not modal")
    check_equal(s.child(fav, "Tree")["items"], [], "favourites at the first run")
    s.choose_from_menu("Favorites", "AddBtn", "PopupMenu1", "Add &Path")

    # The picker opens at the program's working directory; a double click
    # opens a sub-folder, whose glyphs the file list shows.
    picker = s.wait_window("Select Glyph Directory")
    check(s.child(picker, "Label1")["text"].endswith("Work"),
          f"picker label: {s.child(picker, 'Label1')['text']!r}")
    rows = s.child(picker, "DirListBox")["items"]
    row = next((r for r in rows if r["text"] == "Glyphs"), None)
    check(row is not None and row["shown"], f"no visible line 'Glyphs' in the picker: {rows}")
    s.click_at(row["cx"], row["cy"], double=True)

    def opened(snap):
        w = s.find_window(snap, "Select Glyph Directory")
        return w if w and s.child(w, "Label1")["text"].endswith("Glyphs") else None

    picker = s.wait("the picker to open Glyphs", opened)
    files = [r["text"] for r in s.child(picker, "FileListBox1")["items"]]
    check_equal(sorted(files, key=str.lower), DIR_ORDER, "files in the picker")
    s.shot("picker")
    s.click_button(picker, "Ok")
    s.wait_gone("Select Glyph Directory")

    # The new entry arrives unchecked; a click on its mark checks it.
    def added(snap):
        w = s.find_window(snap, "Favorites")
        return w if w and [r["text"] for r in s.child(w, "Tree")["items"]] == [glyphs] else None

    fav = s.wait("the picked folder in the favourites", added)
    tree = s.child(fav, "Tree")
    check_equal(tree["checkedIndex"], -1, "checked favourite after Add Path")
    s.click_mark(tree["items"][0])
    s.wait("the favourite to be checked",
           lambda snap: s.child(s.find_window(snap, "Favorites"), "Tree")["checkedIndex"] == 0)
    s.shot("favourites")
    s.click_control("Favorites", "CloseBtn")
    s.wait_gone("Favorites")

    s.wait_status(glyphs, "5 Glyphs")
    check_dir_grid(s, glyphs)
    check_equal(s.recent_items(), [(glyphs, True)], "recent sources after the first choice")
    # Where the window stands, frame included, as left, top, right, bottom.
    rect = "%d,%d,%d,%d" % s.settled_frame_rect(MAIN_TITLE)
    s.shot("grid")
    exit_program(s)

    ini = s.ini()
    check_equal(ini.keys("TGlyphMainForm"),
                ["FormVersion", "Flags", "ShowCmd", "PixelsPerInch",
                 "MinMaxPos(%dx%d)" % SCREEN, "MinMaxPos", "NormPos(%dx%d)" % SCREEN, "NormPos",
                 "Visible", "Find_StartDir", "Save_InitialDir"],
                "keys of the main window's section")
    check_equal(ini.get("TGlyphMainForm", "NormPos(%dx%d)" % SCREEN), rect, "stored placement")
    check_equal(ini.get("TGlyphMainForm", "Visible"), "0", "Visible")
    check_equal(ini.get("TGlyphMainForm", "Find_StartDir"), glyphs, "stored source")
    check_equal(ini.items("TGlyphMainForm.Favmru"), [glyphs], "stored recent sources")
    check_equal(ini.get("Favorites.Tree_Items", "Count"), "1", "stored favourites count")
    check_equal(ini.items("Favorites.Tree_Items"), [glyphs], "stored favourites")
    check_equal(ini.get("Favorites", "Tree_CheckedIndex"), "0", "stored checked favourite")
    check_app_folder(s)


def scenario_stored_directory(s):
    """A stored directory is searched at the start and pages by 42; a recent
    source from the drop-down replaces it. The favourites window is not
    opened, so its sections stay as they were."""
    samples = sample_names(s.args)
    big = s.glyph_dir("Sample Glyphs", {n: n for n in samples})
    glyphs = glyph_dir(s)
    favourites = [("Favorites", [("FormVersion", "0"), ("Tree_CheckedIndex", "1")]),
                  ("Favorites.Tree_Items", [("Count", "2"), ("Item0", glyphs), ("Item1", big)])]
    s.write_ini(ini_text([("TGlyphMainForm", [("FormVersion", "0"), ("Find_StartDir", big)]),
                          ("TGlyphMainForm.Favmru", [("Item_0", big), ("Item_1", glyphs)]),
                          *favourites]))
    s.start()

    s.wait_status(big, f"{len(samples)} Glyphs")
    check_equal(len(s.visible_glyphs()), 42, "glyphs on the first page")
    check(s.main_control("NextBtn")["enabled"], "Next is disabled with more than 42 glyphs")
    check(s.main_control("SpeedButton1")["hint"].endswith("Glyph No.:1"), "first glyph's number")
    check_equal(s.recent_items(), [(big, True), (glyphs, False)], "recent sources at the start")

    s.click_control(MAIN_TITLE, "NextBtn")
    s.wait("the second page",
           lambda snap: s.child(s.find_window(snap, MAIN_TITLE), "SpeedButton1")
           .get("hint", "").endswith("Glyph No.:43"))
    check(s.main_control("PrevBtn")["enabled"], "Prev is disabled on the second page")

    s.choose_from_menu(MAIN_TITLE, "DropdownBtn", "MRU", glyphs)
    s.wait_status(glyphs, "5 Glyphs")
    check_dir_grid(s, glyphs)
    check_equal(s.recent_items(), [(big, False), (glyphs, True)], "recent sources after a choice")
    exit_program(s)

    ini = s.ini()
    check_equal(ini.get("TGlyphMainForm", "Find_StartDir"), glyphs, "stored source")
    check_equal(ini.items("TGlyphMainForm.Favmru"), [big, glyphs], "stored recent sources")
    for section, keys in favourites:
        check_equal(ini.section(section), keys, f"[{section}] of a window not opened")
    check_app_folder(s)


def scenario_small_pack(s):
    """A stored pack of at most 42 glyphs is shown directly, in pack order,
    without the Tmp folder. Path lists it; Add Pack through the open dialog
    (a name typed without extension) brings a large pack, which OK opens."""
    small = s.pack("Small.plk", SMALL_PACK)
    large = s.pack("Large.plk", sample_names(s.args)[:60])
    s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", small)]),
                          ("TGlyphMainForm.Favmru", [("Item_0", small)])]))
    s.start()

    s.wait_status(small, "5 Pictures")
    shown = s.visible_glyphs()
    check_equal(len(shown), 5, "glyphs of the small pack")
    for k, (g, name) in enumerate(zip(shown, s.pack_names(small)), start=1):
        check(g.get("hint", "").startswith(name + "\nNumber Of Glyphs: ")
              and g["hint"].endswith(f"\nGlyph No.:{k}"),
              f"hint of SpeedButton{k}: {g.get('hint')!r}, stored name {name!r}")
    check(not s.main_control("NextBtn")["enabled"], "Next is enabled with a small pack")
    check(not os.path.exists(s.tmp), "a small pack made the Tmp folder")
    s.shot("small-pack")

    # The stored pack was added to the favourites at the start and is checked.
    s.click_control(MAIN_TITLE, "PathBtn")
    fav = s.wait_window("Favorites")
    tree = s.child(fav, "Tree")
    check_equal([r["text"] for r in tree["items"]], [small], "favourites")
    check_equal(tree["checkedIndex"], 0, "checked favourite")

    s.choose_from_menu("Favorites", "AddBtn", "PopupMenu1", "Add Pa&ck")
    dialog = s.wait_window("Load Pictolumina Pack")
    s.shot("load-pack-dialog")
    s.click(s.child(dialog, "fileNameEdit"))
    s.type_text(os.path.join(s.work, "Large"))
    s.wait("the typed name", lambda snap: s.child(s.find_window(snap, "Load Pictolumina Pack"),
                                                   "fileNameEdit")["text"].endswith("Large"))
    # A completion list may have popped up; the click that closes it does
    # not reach the button, so Open is clicked until the dialog goes.
    for attempt in range(3):
        s.click_button(s.wait_window("Load Pictolumina Pack"), "&Open")
        try:
            s.wait_gone("Load Pictolumina Pack", timeout=2)
            break
        except Failure:
            if attempt == 2:
                raise

    def added(snap):
        tree = s.child(s.find_window(snap, "Favorites"), "Tree")
        return tree if len(tree["items"]) == 2 else None

    tree = s.wait("the pack in the favourites", added)
    check_equal([r["text"] for r in tree["items"]], [large, small], "favourites after Add Pack")
    s.click_mark(tree["items"][0])
    s.wait("the large pack to be checked",
           lambda snap: s.child(s.find_window(snap, "Favorites"), "Tree")["checkedIndex"] == 0)
    s.click_control("Favorites", "CloseBtn")
    s.wait_gone("Favorites")

    s.wait_status(large, "60 Glyphs")
    check_equal(len(s.visible_glyphs()), 42, "glyphs on the first page of the large pack")
    check_equal(s.recent_items(), [(large, True), (small, False)], "recent sources after OK")
    exit_program(s)

    ini = s.ini()
    check_equal(ini.get("TGlyphMainForm", "Find_StartDir"), large, "stored source")
    check_equal(ini.items("TGlyphMainForm.Favmru"), [large, small], "stored recent sources")
    check_equal(ini.items("Favorites.Tree_Items"), [large, small], "stored favourites")
    check_equal(ini.get("Favorites", "Tree_CheckedIndex"), "0", "stored checked favourite")
    check_app_folder(s)


def scenario_large_pack(s):
    """A stored pack of more than 42 glyphs is unpacked into Tmp, searched,
    and shown under the pack's name. A directory from the recent sources
    replaces it; choosing the pack again unpacks it again; the end removes
    Tmp and stores the pack."""
    samples = sample_names(s.args)[:60]
    large = s.pack("Large.plk", samples)
    glyphs = glyph_dir(s)
    s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", large)]),
                          ("TGlyphMainForm.Favmru", [("Item_0", glyphs), ("Item_1", large)])]))
    s.start()

    s.wait_status(large, "60 Glyphs")
    unpacked = sorted(s.tmp_files())
    check_equal(unpacked, sorted(s.pack_names(large)), "files in Tmp")
    check(all(n.startswith("  ") for n in unpacked), "unpacked names keep their leading blanks")
    check_equal(len(s.visible_glyphs()), 42, "glyphs on the first page")
    first = s.main_control("SpeedButton1")["hint"]
    check(first.startswith("  ") and first.endswith("Glyph No.:1"), f"first hint {first!r}")
    check(s.main_control("NextBtn")["enabled"], "Next is disabled with 60 glyphs")
    check_equal(s.recent_items(), [(glyphs, False), (large, True)], "recent sources")
    s.shot("large-pack")

    s.choose_from_menu(MAIN_TITLE, "DropdownBtn", "MRU", glyphs)
    s.wait_status(glyphs, "5 Glyphs")
    check_dir_grid(s, glyphs)
    check_equal(s.recent_items(), [(glyphs, True), (large, False)], "recent sources")

    s.choose_from_menu(MAIN_TITLE, "DropdownBtn", "MRU", large)
    s.wait_status(large, "60 Glyphs")
    check_equal(len(s.tmp_files()), 60, "files in Tmp after opening the pack again")
    exit_program(s)

    ini = s.ini()
    check_equal(ini.get("TGlyphMainForm", "Find_StartDir"), large, "stored source")
    check_equal(ini.items("TGlyphMainForm.Favmru"), [glyphs, large], "stored recent sources")
    check_app_folder(s)


def scenario_broken_pack(s):
    """A stored large pack cut short: the read error is shown once, the
    glyphs read so far stay in Tmp, and the program stays usable: a
    directory from the recent sources opens, and the end removes Tmp."""
    large = s.pack("Large.plk", sample_names(s.args)[:60])
    broken = os.path.join(s.work, "Broken.plk")
    with open(large, "rb") as f:
        data = f.read()
    with open(broken, "wb") as f:
        f.write(data[:len(data) // 2])
    glyphs = glyph_dir(s)
    s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", broken)]),
                          ("TGlyphMainForm.Favmru", [("Item_0", broken), ("Item_1", glyphs)])]))
    s.start()

    box = s.message_box("the read error")
    check_equal((box["title"], box["text"]), (APP_TITLE, "Stream-Read-Fehler\n" + broken),
                "the error box")
    s.answer_box(box, "OK")
    # Once: no second box follows.
    deadline = time.monotonic() + 1.0
    while time.monotonic() < deadline:
        check(s.find_window(s.snapshot(), cls="QMessageBox") is None, "the error came twice")
        time.sleep(0.05)
    s.wait_window(MAIN_TITLE)
    written = s.tmp_files()
    check(0 < len(written) < 60, f"{len(written)} glyphs in Tmp from half a pack")
    panels, _ = s.status()
    check_equal(panels, ["No Glyphs Here", ""], "status bar after the failed pack")
    check_equal(s.visible_glyphs(), [], "glyphs shown from the failed pack")
    # The pack stays the current source.
    check_equal(s.recent_items(), [(broken, True), (glyphs, False)], "recent sources")

    s.choose_from_menu(MAIN_TITLE, "DropdownBtn", "MRU", glyphs)
    s.wait_status(glyphs, "5 Glyphs")
    check_dir_grid(s, glyphs)
    exit_program(s)

    ini = s.ini()
    check_equal(ini.get("TGlyphMainForm", "Find_StartDir"), glyphs, "stored source")
    check_app_folder(s)


def scenario_quick_switching(s):
    """Sources chosen one after another from the drop-down, each before the
    last one's search or unpacking is over: the last choice is what the
    grid, the status bar, the menu's mark and the settings end with."""
    samples = sample_names(s.args)
    large = s.pack("Large.plk", samples)
    big = s.glyph_dir("Sample Glyphs", {n: n for n in samples})
    glyphs = glyph_dir(s)
    s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", large)]),
                          ("TGlyphMainForm.Favmru",
                           [("Item_0", big), ("Item_1", large), ("Item_2", glyphs)])]))
    s.start()
    s.wait_status(large, f"{len(samples)} Glyphs")

    for source in (big, large, glyphs, large, big, large, glyphs):
        s.choose_from_menu(MAIN_TITLE, "DropdownBtn", "MRU", source)
    s.wait_status(glyphs, "5 Glyphs")
    check_dir_grid(s, glyphs)
    check_equal(s.recent_items(), [(big, False), (large, False), (glyphs, True)],
                "recent sources")
    exit_program(s)

    check_equal(s.ini().get("TGlyphMainForm", "Find_StartDir"), glyphs, "stored source")
    check_app_folder(s)


def scenario_windows_ini(s):
    """A settings file written on Windows: CRLF, Windows-1252 bytes, quoted
    values, blanks around values, names in another letter case, a missing
    recent item, a placement from another screen size, and a section of
    another program. All of it reads right, and the rewrite keeps what it
    did not touch."""
    glyphs = glyph_dir(s, "Glyphs ÜBER")
    small = s.pack("Small.plk", SMALL_PACK)
    ini = ini_text([
        ("tglyphmainform", [("FormVersion", "0"), ("PixelsPerInch", "96"),
                            ("MinMaxPos(1280x1024)", "-1,-1,-1,-1"), ("MinMaxPos", "-1,-1,-1,-1"),
                            ("NormPos(1280x1024)", "900,700,1187,989"),
                            ("NormPos", "40,50,327,339"),
                            ("find_startdir ", f' "{glyphs}"  ')]),
        ("TGlyphMainForm.Favmru", [("Item_0", f"'{glyphs}'"), ("ITEM_2", f'"{small}"')]),
        ("Favorites.Tree_Items", [("Count", "2"), ("Item0", small), ("Item1", glyphs)]),
        ("Other.Program", [("Answer", "42"), ("Quoted", '"kept"')]),
    ], newline="\r\n")
    s.write_ini(ini.encode("cp1252"))
    # A window manager that takes no notice of the place asked for (as one
    # did on a busy machine): the stored place still wins.
    s.wm_places_at = (0, 0)
    s.start()

    s.wait_status(glyphs, "5 Glyphs")
    check("glyphs Über" in lower_az(glyphs) and s.status()[0][0].endswith("glyphs Über"),
          f"the status bar lowers A to Z only: {s.status()[0][0]!r}")
    check_dir_grid(s, glyphs)
    # The stored place is the frame's: the window stands where it stood,
    # frame and all, and does not creep down by a caption at every start.
    placed = s.wait("the window at its stored place", lambda snap: (
        lambda r: r if r[:2] == (40, 50) else None)(s.frame_rect(s.find_window(snap, MAIN_TITLE))))
    check_equal(s.recent_items(), [(glyphs, True), (small, False)], "recent sources")

    s.choose_from_menu(MAIN_TITLE, "DropdownBtn", "MRU", small)
    s.wait_status(small, "5 Pictures")

    # Path, then OK on the current source: it stays as it is.
    s.click_control(MAIN_TITLE, "PathBtn")
    fav = s.wait_window("Favorites")
    tree = s.child(fav, "Tree")
    check_equal([r["text"] for r in tree["items"]], [glyphs, small], "favourites from the file")
    check_equal(tree["checkedIndex"], 1, "the current source is checked")
    s.click_control("Favorites", "CloseBtn")
    s.wait_gone("Favorites")
    s.wait_status(small, "5 Pictures")
    exit_program(s)

    ini = s.ini()
    check_equal(ini.get("TGlyphMainForm", "Find_StartDir"), small, "stored source")
    check_equal(ini.get("TGlyphMainForm", "NormPos"), "%d,%d,%d,%d" % placed, "stored placement")
    check_equal(ini.items("TGlyphMainForm.Favmru"), [glyphs, small], "stored recent sources")
    check_equal(ini.items("Favorites.Tree_Items"), [glyphs, small], "stored favourites")
    check_equal(ini.section("Other.Program"), [("Answer", "42"), ("Quoted", '"kept"')],
                "a section the program does not own")
    check_app_folder(s)


def scenario_favourites(s):
    """The favourites window's own commands: Add Path cancelled, Remove
    answered No and then Yes, OK with nothing checked. The picker opens
    where the last search left the working directory; the source stays."""
    glyphs = glyph_dir(s)
    small = s.pack("Small.plk", SMALL_PACK)
    s.write_ini(ini_text([
        ("TGlyphMainForm", [("Find_StartDir", glyphs)]),
        ("TGlyphMainForm.Favmru", [("Item_0", glyphs), ("Item_1", small)]),
        ("Favorites.Tree_Items", [("Count", "2"), ("Item0", glyphs), ("Item1", small)])]))
    s.start(cwd=s.root)
    s.wait_status(glyphs, "5 Glyphs")

    s.click_control(MAIN_TITLE, "PathBtn")
    fav = s.wait_window("Favorites")
    check_equal(s.child(fav, "Tree")["checkedIndex"], 0, "the current source is checked")

    s.choose_from_menu("Favorites", "AddBtn", "PopupMenu1", "Add &Path")
    picker = s.wait_window("Select Glyph Directory")
    check(s.child(picker, "Label1")["text"].endswith("Glyphs"),
          f"the picker does not open at the searched folder: {s.child(picker, 'Label1')}")
    s.click_button(picker, "Cancel")
    s.wait_gone("Select Glyph Directory")

    def items(snap):
        return [r["text"] for r in s.child(s.find_window(snap, "Favorites"), "Tree")["items"]]

    check_equal(items(s.snapshot()), [glyphs, small], "favourites after a cancelled Add Path")

    # Remove asks first; No keeps the entry, Yes removes it and its check.
    row = s.child(s.find_window(s.snapshot(), "Favorites"), "Tree")["items"][0]
    s.click_at(row["cx"], row["cy"])
    s.wait("the first favourite to be highlighted",
           lambda snap: s.child(s.find_window(snap, "Favorites"), "Tree")["items"][0]["selected"])
    for answer, left in (("&Nein", [glyphs, small]), ("&Ja", [small])):
        s.click_control("Favorites", "BitBtn2")
        box = s.message_box("the question before removing")
        s.shot("remove-question")
        check_equal((box["title"], box["text"]), ("Bestätigung", "Really delete this entry?"),
                    "the question before removing")
        buttons = [c["text"] for c in box["children"]
                   if c["class"].endswith("Button") and c["visible"]]
        check_equal(buttons, ["&Ja", "&Nein"], "buttons of the question")
        s.answer_box(box, answer)
        s.wait(f"{left} after {answer}", lambda snap: items(snap) == left)
    check_equal(s.child(s.find_window(s.snapshot(), "Favorites"), "Tree")["checkedIndex"], -1,
                "checked favourite after removing the checked one")

    s.click_control("Favorites", "CloseBtn")
    box = s.message_box("the message for no choice")
    check_equal((box["title"], box["text"]), (APP_TITLE, "Please select a Directory"),
                "the message for no choice")
    s.answer_box(box, "OK")
    s.wait_gone("Favorites")
    panels, _ = s.status()
    check_equal(panels, [lower_az(glyphs), "5 Glyphs"], "status bar after no choice")
    check_equal(s.recent_items(), [(glyphs, True), (small, False)], "recent sources")
    exit_program(s)

    ini = s.ini()
    check_equal(ini.get("TGlyphMainForm", "Find_StartDir"), glyphs, "stored source")
    check_equal(ini.items("Favorites.Tree_Items"), [small], "stored favourites")
    check_equal(ini.get("Favorites", "Tree_CheckedIndex"), "-1", "stored checked favourite")
    check_equal(ini.items("TGlyphMainForm.Favmru"), [glyphs, small], "stored recent sources")
    check_app_folder(s)


def glyph_menu(s, k, item):
    """A right press on grid button k opens the glyph menu; clicks its item."""
    button = s.main_control(f"SpeedButton{k}")
    s.click_at(button["x"] + button["w"] // 2, button["y"] + button["h"] // 2)
    s.xdo("click", "3")
    menu = s.wait_window(name="PMNumGl", what="the glyph menu")
    for a in menu["actions"]:
        if a["text"] == item and a["visible"] and not a["separator"]:
            check(a["enabled"], f"menu item {item!r} is disabled")
            s.click_at(a["cx"], a["cy"])
            s.wait_gone(name="PMNumGl")
            return
    raise Failure(f"the glyph menu has no item {item!r}: {menu['actions']}")


def check_beside(s, side_title):
    """The side window stands right of the main window, frame to frame, as
    high as the main window with its frame."""
    def beside(snap):
        main = s.find_window(snap, MAIN_TITLE)
        side = s.find_window(snap, side_title)
        if not (main and side and side["exposed"]):
            return None
        m, d = s.frame_rect(main), s.frame_rect(side)
        return (m, d) if (d[0], d[1], d[3]) == (m[2], m[1], m[3]) else None

    try:
        return s.wait(f"{side_title} beside the main window", beside, timeout=5)
    except Failure:
        snap = s.snapshot()
        raise Failure(f"{side_title} is not beside the main window: main "
                      f"{s.frame_rect(s.find_window(snap, MAIN_TITLE))}, side "
                      f"{s.frame_rect(s.find_window(snap, side_title))}")


def scenario_side_windows(s):
    """The selection window and the pack editor open beside the main window,
    which makes room at the right edge of the screen; quitting with glyphs
    the pack editor has not saved asks once, and Cancel keeps everything."""
    glyphs = glyph_dir(s)
    # The main window near the right edge: no room for a side window. (Its
    # 24-pixel glyph makes it 48 pixels wider than the classic window.)
    s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", glyphs), ("PixelsPerInch", "96"),
                                              ("NormPos", "680,100,967,389")])]))
    s.start()
    s.wait_status(glyphs, "5 Glyphs")
    s.wait("the main window at its stored place", lambda snap: s.frame_rect(
        s.find_window(snap, MAIN_TITLE))[:2] == (680, 100))

    glyph_menu(s, 1, "&Add to Selection")
    main, side = check_beside(s, "Current Selection")
    check(side[2] <= SCREEN[0] - 10, f"the selection window runs off the screen: {side}")
    check_equal(main[1], 100, "top of the main window after making room")
    sel = s.wait_window("Current Selection")
    check_equal([i["text"] for i in s.child(sel, "ListBox")["items"]], ["  arrowup.bmp"],
                "the selection")
    s.shot("selection-beside")

    s.click_control(MAIN_TITLE, "PackBtn")
    s.wait_gone("Current Selection")
    check_beside(s, "Pack Editor")
    glyph_menu(s, 2, "&Add to Pack")
    pack = s.wait_window("Pack Editor")
    check_equal([i["text"] for i in s.child(pack, "ListBox")["items"]], ["  bell.bmp"],
                "the pack editor's list")
    s.shot("pack-editor-beside")

    # Exit with an unsaved glyph: one question; Cancel keeps both windows.
    s.click_control(MAIN_TITLE, "ExitBtn")
    box = s.message_box("the question about unsaved glyphs")
    check_equal((box["title"], box["text"]), ("Bestätigung", "Save changes To Pack?"),
                "the question")
    s.answer_box(box, "Abbrechen")
    s.wait_window(MAIN_TITLE)
    s.wait_window("Pack Editor")
    # No: the program ends without a second question.
    s.click_control(MAIN_TITLE, "ExitBtn")
    box = s.message_box("the question about unsaved glyphs")
    s.click_button(box, "&Nein")
    check_equal(s.wait_exit(), 0, "exit code")
    check_app_folder(s)


def export_image_list(s, target):
    """Exports the selection as an image list through its menu and the save
    dialog, under the name target (without extension); waits for the files."""
    sel = s.wait_window("Current Selection")
    row = s.child(sel, "ListBox")["items"][0]
    s.click_at(row["cx"], row["cy"])
    s.xdo("click", "3")
    menu = s.wait_window(name="Menu", what="the selection's menu")
    s.shot("selection-menu")
    item = next(a for a in menu["actions"] if a["text"] == "E&xport Image List...")
    check(item["enabled"], "Export Image List is disabled")
    s.click_at(item["cx"], item["cy"])
    s.wait_gone(name="Menu")
    dialog = s.wait_window("Export Image List")
    s.click(s.child(dialog, "fileNameEdit"))
    s.xdo("key", "ctrl+a")
    s.type_text(target)
    s.wait("the typed name", lambda snap: s.child(s.find_window(snap, "Export Image List"),
                                                   "fileNameEdit")["text"] == target)
    s.shot("export-dialog")
    for attempt in range(3):
        s.click_button(s.wait_window("Export Image List"), "&Save")
        try:
            s.wait_gone("Export Image List", timeout=2)
            break
        except Failure:
            if attempt == 2:
                raise
    s.wait("the exported files", lambda snap: all(
        os.path.exists(target + ext) for ext in (".bmp", ".png", ".json")))


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is no PNG file")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def scenario_filter_export(s):
    """Typing in the main window filters the stored folder by name (a part of
    the name, then a mask), shown in the status bar; paging and the glyph
    menu act on what it leaves, Backspace and Esc take it back. Two glyphs
    of the filtered grid go to the selection, which exports them as an image
    list through its menu and the save dialog."""
    samples = sample_names(s.args)
    big = s.glyph_dir("Sample Glyphs", {n: n for n in samples})
    s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", big)])]))
    s.start()
    s.wait_status(big, f"{len(samples)} Glyphs")
    main = s.wait_window(MAIN_TITLE)
    # The window takes the keys: a click where it has no control.
    s.click_at(main["x"] + 192, main["y"] + 200)

    def filtered(text, names):
        want = [f"Filter: {text}", f"{len(names)} of {len(samples)}"]
        s.wait(f"the status bar to show {want}", lambda snap: s.child(
            s.find_window(snap, MAIN_TITLE), "SBar")["panels"] == want)
        check_equal([g["hint"].split("\n")[0] for g in s.visible_glyphs()], names[:42],
                    f"glyphs left by {text!r}")
        check_equal(s.status()[1], lower_az(big), "status bar hint under a filter")

    arrows = [n for n in samples if "arrow" in n.lower()]
    s.type_text("ARROW")
    filtered("ARROW", arrows)
    check(not s.main_control("NextBtn")["enabled"], "Next is enabled with one page left")
    check(s.main_control("SpeedButton1")["hint"].endswith("Glyph No.:1"), "first number")
    s.shot("filter")
    s.type_text("*24*")
    tall = [n for n in arrows if "24" in n]
    filtered("ARROW*24*", tall)
    s.shot("filter-mask")

    glyph_menu(s, 1, "&Add to Selection")
    glyph_menu(s, 2, "&Add to Selection")
    sel = s.wait_window("Current Selection")
    check_equal([i["text"] for i in s.child(sel, "ListBox")["items"]],
                [f"  {n}" for n in tall[:2]], "the selection")

    # Back to the whole folder, key by key.
    s.click_at(main["x"] + 192, main["y"] + 200)
    for _ in range(4):
        s.xdo("key", "BackSpace")
    filtered("ARROW", arrows)
    s.xdo("key", "Escape")
    s.wait_status(big, f"{len(samples)} Glyphs", "the whole folder after Esc")
    check_equal(len(s.visible_glyphs()), 42, "glyphs on the first page after Esc")
    check(s.main_control("NextBtn")["enabled"], "Next is disabled on the whole folder")

    # The selection as an image list.
    target = os.path.join(s.work, "toolbar")
    export_image_list(s, target)
    check_equal(png_size(target + ".png"), (48, 24), "size of the image list")
    with open(target + ".json") as f:
        index = json.load(f)
    check_equal([g["text"] for g in index["glyphs"]], [f"  {n}" for n in tall[:2]],
                "glyphs in the index")

    # The pack editor checks its glyphs: two heights in one set.
    s.click_control(MAIN_TITLE, "PackBtn")
    s.wait_gone("Current Selection")
    glyph_menu(s, 1, "&Add to Pack")
    glyph_menu(s, 2, "&Add to Pack")
    pack = s.wait_window("Pack Editor")
    row = s.child(pack, "ListBox")["items"][0]
    s.click_at(row["cx"], row["cy"])
    s.xdo("click", "3")
    menu = s.wait_window(name="Menu", what="the pack editor's menu")
    item = next(a for a in menu["actions"] if a["text"] == "Chec&k Glyphs...")
    s.click_at(item["cx"], item["cy"])
    s.wait_gone(name="Menu")
    report = s.wait_window("Check Glyphs")
    first, second = samples[0], samples[1]  # 16 and 24 pixels high
    check_equal(s.child(report, "Report")["text"],
                f'"  {second}": 24 pixels high, where most of the set is 16', "the report")
    s.shot("check-report")
    s.click_button(report, "OK")
    s.wait_gone("Check Glyphs")
    s.click_control(MAIN_TITLE, "ExitBtn")
    box = s.message_box("the question about unsaved glyphs")
    s.click_button(box, "&Nein")
    check_equal(s.wait_exit(), 0, "exit code")
    check_app_folder(s)


def scenario_installed(s):
    """The program as installed into a scratch prefix, started the way the
    menu entry starts it, with a pack on its command line: the pack opens
    without the first-run box, is unpacked into the user's cache, the help
    opens from the shared files, and the end leaves the settings in the
    user's configuration folder and nothing beside the program."""
    prefix = s.args.installed
    check(prefix and os.path.isfile(os.path.join(prefix, "bin", "pictolumina")),
          f"no installed program under {prefix!r} (--installed PREFIX)")
    bin_dir = os.path.join(prefix, "bin")
    bin_before = sorted(os.listdir(bin_dir))
    large = s.pack("Large Pack.plk", sample_names(s.args)[:60])
    config = os.path.join(s.home, ".config", APP_TITLE)
    cache_tmp = os.path.join(s.home, ".cache", APP_TITLE, "Tmp")

    # As the menu entry's Exec line has it: the program's name and %f.
    exec_line = desktop_exec(prefix)
    check_equal(exec_line, ["pictolumina", "%f"], "Exec of the menu entry")
    s.start(argv=[large], installed=prefix)
    s.wait_status(large, "60 Glyphs")
    check_equal(sorted(n for n in os.listdir(cache_tmp) if n != TMP_MARK), sorted(s.pack_names(large)),
                "files unpacked into the cache")
    check_equal(s.recent_items(), [(large, True)], "recent sources")
    s.shot("installed")

    s.click_control(MAIN_TITLE, "HelpBtn")
    s.wait_window("Pictolumina 2.0 Help")
    s.shot("installed-help")
    s.xdo("key", "Escape")  # the help window lies over the main window
    s.wait_gone("Pictolumina 2.0 Help")
    exit_program(s)

    check_equal(sorted(os.listdir(bin_dir)), bin_before, "files beside the installed program")
    check(not os.path.exists(cache_tmp), "the unpacking folder stayed after the end")
    with open(os.path.join(config, "pl.ini"), "rb") as f:
        ini = Ini(f.read())
    check_equal(ini.get("TGlyphMainForm", "Find_StartDir"), large, "stored source")
    check_equal(ini.items("TGlyphMainForm.Favmru"), [large], "stored recent sources")


def desktop_exec(prefix):
    """The Exec line of the installed menu entry, split into its words."""
    entry = os.path.join(prefix, "share", "applications", "com.example.pictolumina.desktop")
    check(os.path.isfile(entry), f"no menu entry {entry}")
    with open(entry) as f:
        for line in f:
            if line.startswith("Exec="):
                return line[len("Exec="):].split()
    raise Failure("the menu entry has no Exec line")


def scenario_unwritable_ini(s):
    """A settings file that cannot be written at Exit: the error box names it
    and is answered before the program ends; the file stays as it was."""
    glyphs = glyph_dir(s)
    s.write_ini(ini_text([("TGlyphMainForm", [("FormVersion", "0"), ("Find_StartDir", glyphs)]),
                          ("TGlyphMainForm.Favmru", [("Item_0", glyphs)])]))
    ini = os.path.join(s.app, "pl.ini")
    # The reason's words depend on who runs it and on the build (PL_PORTABLE_FS).
    exit_with_settings_error(s, glyphs, lambda: make_unwritable(s, ini), None)
    check_app_folder(s)


def scenario_full_disk(s):
    """The program's folder on a full disk at Exit: "pl.ini" keeps every
    favourite and recent source, byte for byte, nothing is left beside it,
    and the error box names it before the program ends."""
    hlp = os.path.join(os.path.dirname(s.args.program), "Pictolumina.hlp")
    mount_small_disk(s, s.app, os.path.getsize(s.args.program) + os.path.getsize(hlp) + (1 << 20))
    glyphs = glyph_dir(s)
    other = glyph_dir(s, "Other")
    s.write_ini(ini_text([
        ("TGlyphMainForm", [("FormVersion", "0"), ("Find_StartDir", glyphs)]),
        ("TGlyphMainForm.Favmru", [("Item_0", glyphs), ("Item_1", other)]),
        ("Favorites.Tree_Items", [("Count", "2"), ("Item0", glyphs), ("Item1", other)])]))
    s.install()
    filler = []
    exit_with_settings_error(s, glyphs, lambda: filler.append(fill_disk(s.app)),
                             "No space left on device")
    os.remove(filler[0])
    check_app_folder(s)


def scenario_read_only_program_folder(s):
    """A copy whose folder is read-only starts from the "pl.ini" there (no
    first-run box); what changes goes to the user's configuration folder,
    which is read first from then on; the file beside the program stays."""
    glyphs = glyph_dir(s)
    other = glyph_dir(s, "Other")
    s.write_ini(ini_text([
        ("TGlyphMainForm", [("FormVersion", "0"), ("Find_StartDir", glyphs)]),
        ("TGlyphMainForm.Favmru", [("Item_0", glyphs), ("Item_1", other)]),
        ("Favorites.Tree_Items", [("Count", "2"), ("Item0", glyphs), ("Item1", other)])]))
    shipped_path = os.path.join(s.app, "pl.ini")
    with open(shipped_path, "rb") as f:
        shipped = f.read()
    s.install()
    make_read_only_folder(s, s.app)
    s.start()
    s.wait_status(glyphs, "5 Glyphs")
    s.choose_from_menu(MAIN_TITLE, "DropdownBtn", "MRU", other)
    s.wait_status(other, "5 Glyphs")
    exit_program(s)

    found = [os.path.join(d, "pl.ini") for d, _, files in os.walk(os.path.join(s.home, ".config"))
             if "pl.ini" in files]
    check_equal(len(found), 1, f"settings files in the configuration folder {found}")
    with open(found[0], "rb") as f:
        own = Ini(f.read())
    check_equal(own.get("TGlyphMainForm", "Find_StartDir"), other, "stored source")
    check_equal(own.items("Favorites.Tree_Items"), [glyphs, other], "favourites from the pl.ini beside the program")
    check_equal(own.items("TGlyphMainForm.Favmru"), [glyphs, other], "recent sources")
    with open(shipped_path, "rb") as f:
        check(f.read() == shipped, "the pl.ini beside the program was written")

    # Started again: the user's own copy comes first, not the one beside the program.
    s.start()
    s.wait_status(other, "5 Glyphs", "the source stored in the user's copy")
    exit_program(s)
    check_equal(sorted(os.listdir(s.app)), ["Pictolumina.hlp", "pictolumina", "pl.ini"],
                "files beside the program after the end")


# ---------------------------------------------------------------- glyphs of today's formats

def png_bytes(width, height, pixel):
    """A PNG file of RGBA pixels: pixel(x, y) gives (r, g, b, a)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width))
                    for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def dot_png(width, height):
    """Clear, with a navy square in the middle of each square image."""
    def pixel(x, y):
        inner = height // 4 <= x % height < height - height // 4 and height // 4 <= y < height - height // 4
        return (0, 0, 128, 255) if inner else (0, 0, 0, 0)
    return png_bytes(width, height, pixel)


def ico_bytes(sizes):
    """An icon file with one PNG picture of each size."""
    pictures = [dot_png(n, n) for n in sizes]
    head = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, picture in zip(sizes, pictures):
        head += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(picture), offset)
        offset += len(picture)
    return head + b"".join(pictures)


SVG_GLYPH = (b"<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
             b"<circle cx='8' cy='8' r='6' fill='#008000'/></svg>")
VIEW_MENUS = {"&Formats": "FormatsMenu", "Glyph &Size (SVG, ICO)": "GlyphSizeMenu",
              "&Background": "BackgroundMenu"}


def view_menu(s, path, by_key=False):
    """Opens the view menu (right click on the status bar, or F10) and
    chooses the item at the end of path, through its submenu."""
    # A window manager may still be moving the frame it has just put round
    # the window: a click from an earlier look would land on another control.
    s.settled_frame_rect(MAIN_TITLE)
    main = s.wait_window(MAIN_TITLE)  # on the screen, where a click reaches it
    if by_key:
        s.click_at(main["x"] + 250, main["y"] + 5)  # the window takes the focus
        s.wait("the main window to be active",
               lambda snap: s.find_window(snap, MAIN_TITLE)["active"])
        s.xdo("key", "F10")
    else:
        bar = s.main_control("SBar")
        s.click_at(bar["x"] + 40, bar["y"] + bar["h"] // 2)
        s.xdo("click", "3")
    way = "on F10" if by_key else "on the status bar"
    menu = s.wait_window(name="ViewMenu", what=f"the view menu {way} for {path}")
    for i, text in enumerate(path):
        items = [a for a in menu["actions"] if a["text"] == text and a["visible"]]
        check(items, f"menu {menu['name']} has no item {text!r}: {menu['actions']}")
        x, y = items[0]["cx"], items[0]["cy"]
        if i + 1 == len(path):
            s.click_at(x, y)
            break
        # A submenu opens when the mouse rests on its item.
        s.xdo("mousemove", "--sync", str(x + 8), str(y))
        s.xdo("mousemove", "--sync", str(x), str(y))
        menu = s.wait_window(name=VIEW_MENUS[text], what=f"the submenu {text!r}")
        s.shot(f"menu-{VIEW_MENUS[text]}")
    s.wait_gone(name="ViewMenu")


def grid_button(s, k):
    return s.main_control(f"SpeedButton{k}")


def scenario_view_options(s):
    """The view menu on the status bar and on F10: more formats are listed
    and searched again, SVG and ICO glyphs follow the glyph size, the face
    turns light and dark, the status bar shows the colour key under the
    mouse; a broken file shows its mark. Untouched, the program is as it
    always was; the choices come back at the next start from [View]."""
    broken = open(os.path.join(s.args.samples, "bell.bmp"), "rb").read()[:60]
    folder = s.glyph_dir("Mixed", {"bell.bmp": "bell.bmp", "clock.bmp": "clock.bmp"},
                         extra=[("broken.bmp", broken), ("star.png", dot_png(16, 16)),
                                ("wide.png", dot_png(32, 16)), ("shape.svg", SVG_GLYPH),
                                ("icon.ico", ico_bytes([16, 32, 48])),
                                ("notes.txt", b"not a glyph\n")])
    s.write_ini(ini_text([("TGlyphMainForm", [("FormVersion", "0"), ("Find_StartDir", folder)])]))
    s.start()
    s.wait_status(folder, "3 Glyphs")
    check_equal([g["broken"] for g in s.visible_glyphs()], [False, True, False], "broken marks")
    system_face = grid_button(s, 1)["face"]
    s.shot("untouched")

    view_menu(s, ["&Formats", "PNG (*.png)"])
    s.wait_status(folder, "5 Glyphs")
    view_menu(s, ["&Formats", "SVG (*.svg)"], by_key=True)
    s.wait_status(folder, "6 Glyphs")
    view_menu(s, ["&Formats", "ICO (*.ico)"])
    s.wait_status(folder, "7 Glyphs")
    # bell, broken, clock, icon, shape, star, wide
    def bmp_size(name):
        with open(os.path.join(folder, name), "rb") as f:
            width, height = struct.unpack_from("<ii", f.read(26), 18)
        return [width, abs(height)]

    check_equal([g["image"] for g in s.visible_glyphs()],
                [bmp_size("bell.bmp"), [0, 0], bmp_size("clock.bmp"), [16, 16], [16, 16],
                 [16, 16], [32, 16]], "glyph sizes at 16")
    check(grid_button(s, 7)["hint"].startswith("wide.png\nNumber Of Glyphs: 2"),
          "the PNG strip's image count")

    view_menu(s, ["Glyph &Size (SVG, ICO)", "32 x 32"], by_key=True)
    s.wait("SVG and ICO glyphs at 32",
           lambda snap: s.child(s.find_window(snap, MAIN_TITLE), "SpeedButton5")["image"] == [32, 32])
    check_equal(grid_button(s, 4)["image"], [32, 32], "the icon's picture nearest to 32")
    check_equal(grid_button(s, 1)["image"], bmp_size("bell.bmp"), "a BMP glyph at 32")

    for face, colour in (("&Light", "#ffffff"), ("&Dark", "#2d2d2d")):
        view_menu(s, ["&Background", face])
        s.wait(f"the {face} face", lambda snap: all(
            s.child(s.find_window(snap, MAIN_TITLE), f"SpeedButton{k}")["face"] == colour
            for k in range(1, 43)))
        s.shot(f"face-{face.strip('&').lower()}")
    check(system_face not in ("#ffffff", "#2d2d2d"), f"the system face is {system_face}")

    view_menu(s, ["Show Colour &Key"])
    for k, text in ((1, "Colour key: #"), (6, "No colour key: alpha channel")):
        b = grid_button(s, k)
        s.xdo("mousemove", "--sync", "1000", str(700 - k))  # away first, then onto it
        s.xdo("mousemove", "--sync", str(b["x"] + b["w"] // 2), str(b["y"] + b["h"] // 2))
        s.wait(f"the colour key of SpeedButton{k}",
               lambda snap: s.child(s.find_window(snap, MAIN_TITLE), "SBar")["panels"][0]
               .startswith(text))
    s.shot("colour-key")
    s.xdo("mousemove", "--sync", "1000", "700")
    s.wait_status(folder, "7 Glyphs", "the status bar back after the mouse left")
    exit_program(s)

    ini = s.ini()
    check_equal(ini.section("View"), [("Formats", "*.bmp;*.png;*.svg;*.ico"), ("GlyphSize", "32"),
                                      ("Background", "Dark"), ("BackgroundColour", "#FFFFFF"),
                                      ("ColourKey", "1"), ("LikeInFavourites", "0")], "[View]")
    check_equal(ini.get("TGlyphMainForm", "Find_StartDir"), folder, "stored source")

    s.start()
    s.wait_status(folder, "7 Glyphs", "the stored choices at the next start")
    check_equal(grid_button(s, 5)["image"], [32, 32], "the SVG glyph at the stored size")
    check_equal(grid_button(s, 1)["face"], "#2d2d2d", "the stored face")
    exit_program(s)
    check_app_folder(s)


def picture_pixels(s, *argv):
    """The pixels of a picture as the pixels tool gives them (see pixels.cpp):
    rows of AARRGGBB integers."""
    out = subprocess.run([s.args.pixels, *argv], check=True, capture_output=True, text=True,
                         env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).stdout.split("\n")
    width, height = map(int, out[0].split())
    rows = [[int(v, 16) for v in line.split()] for line in out[1:1 + height]]
    check(all(len(r) == width for r in rows), f"{argv}: rows of another width than {width}")
    return rows


def bmp24_pixels(path):
    """The pixels of a 24-bit BMP file, bottom row stored first, as rows of
    (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:2] == b"BM", f"{path} is no BMP file")
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    bits, = struct.unpack_from("<H", data, 28)
    check_equal(bits, 24, f"bits per pixel of {path}")
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        at = offset + (abs(height) - 1 - y if height > 0 else y) * stride
        rows.append([(data[at + 3 * x + 2], data[at + 3 * x + 1], data[at + 3 * x])
                     for x in range(width)])
    return rows


# A red disc fading out at its edge on clear, with a half-transparent blue
# square in a corner and an opaque green bottom-left pixel: every kind of
# alpha, and a corner that a colour key would take away.
def alpha_pixel(x, y):
    if (x, y) == (0, 15):
        return (0, 160, 0, 255)
    if x < 4 and y < 4:
        return (0, 0, 255, 128)
    d = ((x - 8.5) ** 2 + (y - 8.5) ** 2) ** 0.5
    return (200, 0, 0, max(0, min(255, int((7 - d) * 120))))


# A monochrome icon as icon themes draw them: a ring and a bar in
# currentColor, with anti-aliased edges.
HOME_SVG = (b"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'>"
            b"<circle cx='8' cy='8' r='5.5' fill='none' stroke='currentColor' stroke-width='1.5'/>"
            b"<rect x='7' y='3.5' width='2' height='9' fill='currentColor'/></svg>")


def scenario_alpha_export(s):
    """An alpha PNG and a currentColor SVG on the dark face: the SVG is drawn
    in the face's text colour (white); both go to the selection and out as an
    image list, whose PNG holds each picture's own pixels (the PNG's RGBA,
    the SVG in its own black), pixel for pixel, and whose BMP blends over a
    fixed grey, never over the face. Back on the system face the SVG is
    drawn in that face's text colour."""
    folder = s.glyph_dir("Alpha", {}, extra=[("alpha.png", png_bytes(16, 16, alpha_pixel)),
                                              ("home.svg", HOME_SVG)])
    s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", folder)]),
                          ("View", [("Formats", "*.bmp;*.png;*.svg"), ("Background", "Dark")])]))
    s.start()
    s.wait_status(folder, "2 Glyphs")
    check_equal([grid_button(s, k)["face"] for k in (1, 2)], ["#2d2d2d"] * 2, "the dark face")
    check_equal([g["image"] for g in s.visible_glyphs()], [[16, 16], [16, 16]], "glyph sizes")

    def svg_shows(colour):
        """Whether the middle of the SVG glyph on its button (up or down)
        has pixels of this colour."""
        b = grid_button(s, 2)
        screen = screen_pixels(s)
        return any(screen[b["y"] + y][b["x"] + x] == colour
                   for y in range(8, 17) for x in range(8, 17))

    s.settled_frame_rect(MAIN_TITLE)
    s.wait("the SVG's currentColor in the dark face's text colour, white",
           lambda snap: svg_shows((255, 255, 255)))
    s.shot("alpha-grid-dark")

    glyph_menu(s, 1, "&Add to Selection")
    glyph_menu(s, 2, "&Add to Selection")
    sel = s.wait_window("Current Selection")
    check_equal([i["text"] for i in s.child(sel, "ListBox")["items"]],
                ["  alpha.bmp", "  home.bmp"], "the selection")
    s.shot("alpha-selection")
    target = os.path.join(s.work, "toolbar")
    export_image_list(s, target)

    exported = picture_pixels(s, "png", target + ".png")
    check_equal((len(exported[0]), len(exported)), (32, 16), "size of the image list")
    # Each picture's own pixels: the PNG's RGBA, the SVG drawn by plain
    # QSvgRenderer at 16 in its own colours.
    own = [picture_pixels(s, "png", os.path.join(folder, "alpha.png")),
           picture_pixels(s, "svg", os.path.join(folder, "home.svg"), "16")]
    check_equal(own[0], [[(a << 24) | (r << 16) | (g << 8) | b
                          for (r, g, b, a) in (alpha_pixel(x, y) for x in range(16))]
                         for y in range(16)], "the PNG as the pixels tool reads it")
    for i, name in enumerate(("alpha.png", "home.svg")):
        cell = [row[16 * i:16 * i + 16] for row in exported]
        if cell != own[i]:
            diff = [(x, y, f"{cell[y][x]:08x}", f"{own[i][y][x]:08x}")
                    for y in range(16) for x in range(16) if cell[y][x] != own[i][y][x]]
            raise Failure(f"the image list's {name} differs from its own pixels: {diff[:8]}")
    check(any(0 < (p >> 24) < 255 for row in own[1] for p in row),
          "the SVG has no partly transparent edge to compare")

    # The BMP: what is less than half opaque is the key, the rest opaque,
    # partly transparent pixels blended over #F0F0F0 (the face is #2D2D2D).
    bmp = bmp24_pixels(target + ".bmp")
    key = bmp[15][0]

    def blend(p):
        a = p >> 24
        return tuple((((p >> shift) & 0xff) * a + 0xf0 * (255 - a) + 127) // 255
                     for shift in (16, 8, 0))

    for i in range(2):
        for y in range(16):
            for x in range(16):
                p = own[i][y][x]
                want = key if (p >> 24) < 128 or (x, y) == (0, 15) else blend(p)
                if bmp[y][16 * i + x] != want:
                    raise Failure(f"BMP pixel {16 * i + x}, {y}: {bmp[y][16 * i + x]}, "
                                  f"not {want} (own {p:08x})")

    view_menu(s, ["&Background", "&System"])
    s.wait("the system face", lambda snap: s.child(s.find_window(snap, MAIN_TITLE),
                                                    "SpeedButton2")["face"] != "#2d2d2d")
    s.wait("the SVG in the system face's text colour",
           lambda snap: svg_shows((0, 0, 0)))
    s.shot("alpha-grid-system")
    exit_program(s)
    check_app_folder(s)


def screen_pixels(s):
    """The screen as rows of (r, g, b) in device pixels."""
    out = subprocess.run(["import", "-display", s.display, "-window", "root", "-depth", "8",
                          "ppm:-"], check=True, capture_output=True).stdout
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", out)
    check(m, f"not an 8-bit PPM: {out[:20]!r}")
    width, height = int(m.group(1)), int(m.group(2))
    data = out[m.end():]
    return [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]


def scenario_view_hidpi(s):
    """At a device pixel ratio of 2 and of 1.5 every glyph pixel is a square
    of 2 x 2 device pixels: along a line through the glyph, red and blue
    alternate in runs of exactly 2 device pixels, with no blended colour."""
    red, blue = (255, 0, 0), (0, 0, 255)

    def checker(x, y):
        if x in (0, 15) or y in (0, 15):
            return (0, 0, 0, 0)
        return red + (255,) if (x + y) % 2 else blue + (255,)

    folder = s.glyph_dir("Checker", {}, extra=[("checker.png", png_bytes(16, 16, checker))])
    s.write_ini(ini_text([("TGlyphMainForm", [("FormVersion", "0"), ("Find_StartDir", folder)]),
                          ("View", [("Formats", "*.bmp;*.png")])]))
    for ratio in ("2", "1.5"):
        s.start(env_extra={"QT_SCALE_FACTOR": ratio})
        s.wait_status(folder, "1 Glyphs")
        s.wait_window(MAIN_TITLE)
        time.sleep(0.5)  # drawn
        s.shot(f"scale-{ratio}")
        b = grid_button(s, 1)
        scale = float(ratio)
        left, top = round(b["x"] * scale), round(b["y"] * scale)
        size = round(b["w"] * scale)
        pixels = screen_pixels(s)
        for y in range(top + size // 2 - 4, top + size // 2 + 4):
            row = pixels[y][left:left + size]
            glyph = [i for i, p in enumerate(row) if p in (red, blue)]
            check(glyph, f"no glyph pixel on device row {y} at ratio {ratio}: {row}")
            span = row[glyph[0]:glyph[-1] + 1]
            check(all(p in (red, blue) for p in span),
                  f"blended pixels at ratio {ratio}, row {y}: {span}")
            runs = [len(list(g)) for _, g in itertools.groupby(span)]
            check_equal(runs, [2] * 14, f"runs of glyph pixels at ratio {ratio}, row {y}")
        # Exit, where the button is in device pixels.
        e = s.main_control("ExitBtn")
        s.click_at(round((e["x"] + e["w"] / 2) * scale), round((e["y"] + e["h"] / 2) * scale))
        check_equal(s.wait_exit(), 0, "exit code")


# ---------------------------------------------------------------- the grid fits its glyphs

def bmp_bytes(width, height, pixel):
    """A 24-bit BMP file: pixel(x, y) gives (r, g, b), y from the top."""
    stride = (width * 3 + 3) & ~3
    rows = b"".join(b"".join(bytes(pixel(x, y)[::-1]) for x in range(width)).ljust(stride, b"\0")
                    for y in reversed(range(height)))
    return (struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
            + rows)


RED, BLUE, MAGENTA = (255, 0, 0), (0, 0, 255), (255, 0, 255)


def checker(size, border):
    """Red and blue glyph pixels in a checkerboard inside a one-pixel border."""
    def pixel(x, y):
        if x in (0, size - 1) or y in (0, size - 1):
            return border
        return RED if (x + y) % 2 else BLUE
    return pixel


def glyph_runs(s, pixels, button, scale):
    """The lengths of the runs of glyph pixels (red or blue) along the device
    rows through the middle of a button; a blended pixel among them fails."""
    left, top = round(button["x"] * scale), round(button["y"] * scale)
    size = round(button["w"] * scale)
    runs = set()
    for y in range(top + size // 2 - 3, top + size // 2 + 3):
        row = pixels[y][left:left + size]
        glyph = [i for i, p in enumerate(row) if p in (RED, BLUE)]
        check(glyph, f"no glyph pixel on device row {y} of {button['name']}")
        span = row[glyph[0]:glyph[-1] + 1]
        check(all(p in (RED, BLUE) for p in span), f"blended pixels on row {y}: {span}")
        runs |= {len(list(g)) for _, g in itertools.groupby(span)}
    return runs


def on_screen(s, title, scale):
    """The window, frame and all, wholly on the screen (device pixels)."""
    rect = s.settled_frame_rect(title)
    rect = s.frame_rect(s.find_window(s.snapshot(), title), scale)
    check(rect[0] >= 0 and rect[1] >= 0 and rect[2] <= s.screen[0] and rect[3] <= s.screen[1],
          f"{title!r} runs off the {s.screen} screen at scale {scale}: {rect}")
    return rect


def scenario_grid_fit(s):
    """Glyphs of 16, 24 and 32 pixels (BMP, PNG and SVG) on one page: every
    grid button grows to hold the largest, the window with it, and every
    glyph of the page is drawn at one scale, so none looks larger than a
    larger one; at scales 1, 1.5 and 2 on a 1280 x 900 screen, with a stored
    place that the larger window would run off, the window stays whole on
    the screen, and the selection window and the mock-up follow it."""
    s.screen = (1280, 900)
    svg = (b"<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'>"
           b"<rect x='2' y='2' width='20' height='20' fill='#008000'/></svg>")
    folder = s.glyph_dir("Sizes", {"bell.bmp": "bell.bmp"}, extra=[
        ("c16.png", png_bytes(16, 16, lambda x, y: checker(16, (0, 0, 0))(x, y) + (
            (0,) if x in (0, 15) or y in (0, 15) else (255,)))),
        ("c24.png", png_bytes(24, 24, lambda x, y: checker(24, (0, 0, 0))(x, y) + (
            (0,) if x in (0, 23) or y in (0, 23) else (255,)))),
        ("c32.bmp", bmp_bytes(32, 32, checker(32, MAGENTA))),
        ("square.svg", svg)])
    checkers = {"c16.png": 16, "c24.png": 24, "c32.bmp": 32}
    # ratio: the buttons' side and the one scale of every glyph
    for ratio, side, glyph_scale in (("1", 41, 1), ("1.5", 46, 2), ("2", 41, 2)):
        scale = float(ratio)
        # A place stored at scale 1 near the middle of the screen.
        s.write_ini(ini_text([("TGlyphMainForm", [("FormVersion", "0"), ("Find_StartDir", folder),
                                                  ("PixelsPerInch", "96"),
                                                  ("NormPos", "356,325,643,614")]),
                              ("View", [("Formats", "*.bmp;*.png;*.svg"), ("GlyphSize", "24")])]))
        s.start(env_extra={"QT_SCALE_FACTOR": ratio})
        s.wait_status(folder, "5 Glyphs")
        s.wait(f"buttons of {side} at scale {ratio}", lambda snap: all(
            (c["w"], c["h"]) == (side, side) for c in s.find_window(snap, MAIN_TITLE)["children"]
            if c["class"] == "pl::TGlyphSpeedButton"))
        s.wait_window(MAIN_TITLE)
        main = on_screen(s, MAIN_TITLE, scale)
        time.sleep(0.5)  # drawn
        s.shot(f"scale-{ratio}")
        pixels = screen_pixels(s)
        for b in s.visible_glyphs():
            name = b["hint"].split("\n")[0]
            if name in checkers:
                check_equal(glyph_runs(s, pixels, b, scale), {glyph_scale},
                            f"glyph pixel runs of {name} at scale {ratio}")
        if ratio == "2":
            add_to_selection(s, 1, scale)
            sel = s.wait_window("Current Selection")
            side_rect = on_screen(s, "Current Selection", scale)
            main = on_screen(s, MAIN_TITLE, scale)
            check(abs(side_rect[0] - main[2]) <= 2 and abs(side_rect[1] - main[1]) <= 2,
                  f"the selection window is not beside the main window: {main} {side_rect}")
            for k in (2, 4):
                add_to_selection(s, k, scale)
            s.wait("three glyphs in the selection", lambda snap: len(
                s.child(s.find_window(snap, "Current Selection"), "ListBox")["items"]) == 3)
            mock = open_mockup(s, scale)
            s.wait("the mock-up drawn", lambda snap: s.find_window(snap, "Mock-up")["exposed"])
            on_screen(s, "Mock-up", scale)
            sizes = {(c["w"], c["h"]) for c in s.find_window(s.snapshot(), "Mock-up")["children"]
                     if c["class"] == "pl::TGlyphSpeedButton" and c["visible"]}
            check_equal(sizes, {(41, 41)}, "the mock-up's buttons")
            s.shot("mockup")
        e = s.main_control("ExitBtn")
        s.click_at(*centre(e, scale))
        check_equal(s.wait_exit(), 0, "exit code")


# ---------------------------------------------------------------- the design windows

# Glyph strips of one, two and four images: the magnifier and the mock-up
# show drawn disabled images beside generated ones.
DESIGN_GLYPHS = {"alignleft.bmp": "alignleft.bmp", "arrowdown.bmp": "arrowdown.bmp",
                 "bell.bmp": "bell.bmp", "clock.bmp": "clock.bmp"}


def centre(widget, scale):
    """A control's middle in device pixels at a screen scale."""
    return (round((widget["x"] + widget["w"] / 2) * scale),
            round((widget["y"] + widget["h"] / 2) * scale))


def press_key_in_main(s, key, scale):
    """The main window takes the focus, then gets a key."""
    s.settled_frame_rect(MAIN_TITLE)
    main = s.wait_window(MAIN_TITLE)
    s.click_at(round((main["x"] + 250) * scale), round((main["y"] + 5) * scale))
    s.wait("the main window to be active", lambda snap: s.find_window(snap, MAIN_TITLE)["active"])
    s.xdo("key", key)


def choose_in_popup(s, menu_name, item, scale):
    menu = s.wait_window(name=menu_name, what=f"menu {menu_name}")
    for a in menu["actions"]:
        if a["text"] == item and a["visible"] and not a["separator"]:
            check(a["enabled"], f"menu item {item!r} is disabled")
            s.click_at(round(a["cx"] * scale), round(a["cy"] * scale))
            s.wait_gone(name=menu_name)
            return
    raise Failure(f"menu {menu_name} has no item {item!r}: {menu['actions']}")


def add_to_selection(s, k, scale):
    s.settled_frame_rect(MAIN_TITLE)
    s.click_at(*centre(grid_button(s, k), scale))
    s.xdo("click", "3")
    choose_in_popup(s, "PMNumGl", "&Add to Selection", scale)


def mockup_hints(s, row):
    w = s.find_window(s.snapshot(), "Mock-up")
    buttons = [c for c in w["children"] if re.fullmatch(rf"Row{row}Glyph\d+", c["name"])
               and c["visible"]]
    buttons.sort(key=lambda c: c["x"])
    return [c.get("hint") for c in buttons]


def open_mockup(s, scale):
    """Mock-up from the selection's right-click menu."""
    s.settled_frame_rect("Current Selection")
    sel = s.wait_window("Current Selection")
    s.shot("selection-before-mockup")
    s.click_at(*centre(s.child(sel, "ListBox"), scale))
    s.xdo("click", "3")
    choose_in_popup(s, "Menu", "&Mock-up", scale)
    return s.wait_window("Mock-up")


def pixel_reports(s, scale):
    """The magnifier's reports along a line through its pictures, left to
    right: the caption of each picture the mouse crossed, in order."""
    mag = s.wait_window("Magnifier")
    view, box = s.child(mag, "View"), s.child(mag, "ScrollBox")
    y = view["y"] + 50
    seen = []
    for x in range(box["x"] + 2, min(box["x"] + box["w"], view["x"] + view["w"]) - 2, 6):
        s.xdo("mousemove", "--sync", str(round(x * scale)), str(round(y * scale)))
        time.sleep(0.12)
        text = s.control("Magnifier", "PixelText").get("text", "")
        if " at " in text:
            caption = text.split(" at ")[0]
            check(re.fullmatch(r".+ at \d+, \d+: (#[0-9A-F]{6} \(\d+, \d+, \d+\).*|transparent)",
                               text), f"pixel report {text!r}")
            if not seen or seen[-1] != caption:
                seen.append(caption)
    s.shot("magnifier-pixel")
    return seen


def design_windows(s, scale, face, colour):
    """Opens the magnifier (F9) and the mock-up and checks what they show on
    a face; the glyphs of DESIGN_GLYPHS are in the grid already."""
    # A glyph of four images pressed: the magnifier follows it.
    s.settled_frame_rect(MAIN_TITLE)
    s.wait_window(MAIN_TITLE)
    s.click_at(*centre(grid_button(s, 1), scale))
    s.wait("the glyph to be down", lambda snap: s.child(s.find_window(snap, MAIN_TITLE),
                                                        "SpeedButton1")["down"])
    press_key_in_main(s, "F9", scale)
    mag = s.wait_window("Magnifier")
    s.settled_frame_rect("Magnifier")
    check_equal(s.child(mag, "GlyphName")["text"], "alignleft.bmp", "the magnified glyph")
    s.wait("the magnifier drawn", lambda snap: s.find_window(snap, "Magnifier")["exposed"])
    s.shot(f"magnifier-{face}")
    captions = pixel_reports(s, scale)
    check(captions[:3] == ["Up", "Disabled, drawn", "Disabled, generated"],
          f"the magnifier's pictures from the left: {captions}")
    # Another glyph pressed; one of a single image has no drawn disabled image.
    s.settled_frame_rect(MAIN_TITLE)
    bell = grid_button(s, 3)
    s.click_at(*centre(bell, scale))
    s.wait("the magnifier to follow the press",
           lambda snap: s.child(s.find_window(snap, "Magnifier"), "GlyphName")["text"] == "bell.bmp")

    for k in (1, 2, 3):
        add_to_selection(s, k, scale)
    s.wait("three glyphs in the selection", lambda snap: len(
        s.child(s.find_window(snap, "Current Selection"), "ListBox")["items"]) == 3)
    mock = open_mockup(s, scale)
    s.wait("the mock-up drawn", lambda snap: s.find_window(snap, "Mock-up")["exposed"])
    check_equal(mockup_hints(s, 1), ["alignleft.bmp", "arrowdown.bmp", "bell.bmp"],
                "the mock-up's first row")
    rows = [s.child(mock, f"Row{r}")["text"] for r in range(1, 8)]
    check_equal(rows, ["Raised", "Raised, disabled", "Raised, disabled as generated", "Flat",
                       "Flat, disabled", "Flat, disabled as generated", "One pressed"],
                "the mock-up's rows")
    buttons = [c for c in mock["children"] if c["class"] == "pl::TGlyphSpeedButton"]
    check(all(b["face"] == colour for b in buttons), f"mock-up faces: {set(b['face'] for b in buttons)}")
    check_equal([s.child(mock, f"Row{r}Glyph1")["enabled"] for r in range(1, 8)],
                [True, False, False, True, False, False, True], "enabled rows")
    check_equal([s.child(mock, f"Row{r}Glyph1")["flat"] for r in range(1, 8)],
                [False, False, False, True, True, True, False], "flat rows")
    check_equal([s.child(mock, f"Row7Glyph{i}")["down"] for i in (1, 2, 3)], [True, False, False],
                "the pressed row")
    s.shot(f"mockup-{face}")
    return mock


def scenario_design_windows(s):
    """The magnifier (F9) follows the glyph pressed in the grid and names the
    pixel under the mouse, drawn and generated disabled images side by side;
    the mock-up of the selection shows every row on the chosen face, and a
    drag moves a glyph in every row while the selection stays sorted. Their
    settings reach pl.ini once they were used; the next start with the dark
    face shows them on it."""
    folder = s.glyph_dir("Design", DESIGN_GLYPHS)
    for name, count in (("alignleft.bmp", 4), ("arrowdown.bmp", 2), ("bell.bmp", 1)):
        check_equal(image_count(os.path.join(folder, name)), count, f"images of {name}")
    s.write_ini(ini_text([("TGlyphMainForm", [("FormVersion", "0"), ("Find_StartDir", folder)]),
                          ("View", [("Background", "Light")])]))
    s.start()
    s.wait_status(folder, "4 Glyphs")
    design_windows(s, 1, "light", "#ffffff")

    # The first glyph dragged onto the third. The places are taken once a
    # window manager has stopped moving the frame (the mock-up follows the
    # selection window), and each step gives the program time to see the
    # pointer: a drag that the program saw start too late is made again.
    moved = ["arrowdown.bmp", "bell.bmp", "alignleft.bmp"]
    for attempt in range(3):
        s.settled_frame_rect("Mock-up")
        x0, y0 = centre(s.control("Mock-up", "Row1Glyph1"), 1)
        x1, y1 = centre(s.control("Mock-up", "Row1Glyph3"), 1)
        s.xdo("mousemove", "--sync", str(x0), str(y0))
        time.sleep(0.2)
        s.xdo("mousedown", "1")
        for step in range(1, 6):
            time.sleep(0.1)
            s.xdo("mousemove", "--sync", str(x0 + (x1 - x0) * step // 5), str(y0))
        time.sleep(0.3)
        s.xdo("mouseup", "1")
        try:
            s.wait("the glyph moved in the mock-up", lambda snap: mockup_hints(s, 1) == moved,
                   timeout=TIMEOUT if attempt == 2 else 5)
            break
        except Failure:
            # Not moved at all: the drag was missed, so try again; any other
            # order is a fault.
            if attempt == 2 or mockup_hints(s, 1) != ["alignleft.bmp", "arrowdown.bmp", "bell.bmp"]:
                raise
    check_equal(mockup_hints(s, 4), ["arrowdown.bmp", "bell.bmp", "alignleft.bmp"], "the flat row")
    check_equal([i["text"] for i in s.control("Current Selection", "ListBox")["items"]],
                ["  alignleft.bmp", "  arrowdown.bmp", "  bell.bmp"], "the selection")
    s.shot("mockup-moved")
    exit_program(s)

    ini = s.ini()
    check_equal(ini.get("Magnifier", "ZoomBox_value"), "4", "the magnifier's zoom")
    check_equal(ini.get("Mockup", "ScaleBox_currentIndex"), "0", "the mock-up's scale")
    check_equal(ini.section("View"), [("Background", "Light")], "[View] as it was")

    s.write_ini(ini_text([("TGlyphMainForm", [("FormVersion", "0"), ("Find_StartDir", folder)]),
                          ("View", [("Background", "Dark")])]))
    s.start()
    s.wait_status(folder, "4 Glyphs")
    design_windows(s, 1, "dark", "#2d2d2d")
    exit_program(s)


def scenario_add_all_dotted(s):
    """Names with more than one dot stay apart: the selection keeps both
    arrows, and "Add all" over them goes past a glyph the pack holds and a
    file that cannot be read, then names both in one message. A name whose
    bytes are not UTF-8 is listed, shown with U+FFFD, read and collected."""
    latin1 = "caf\ufffd latin1.bmp"
    folder = s.glyph_dir("Dotted", {"arrow.left.bmp": "arrowleft.bmp",
                                    "arrow.right.bmp": "arrowright.bmp", "bell.bmp": "bell.bmp"},
                         extra=[("zz.bmp", b"BMnot a bitmap")])
    with open(os.path.join(os.fsencode(folder), b"caf\xe9 latin1.bmp"), "wb") as f, \
            open(os.path.join(s.args.samples, "heart.bmp"), "rb") as heart:
        f.write(heart.read())
    s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", folder)])]))
    s.start()
    s.wait_status(folder, "5 Glyphs")
    shown = s.visible_glyphs()
    check_equal([g["hint"].split("\n")[0] for g in shown],
                ["arrow.left.bmp", "arrow.right.bmp", "bell.bmp", latin1, "zz.bmp"], "the grid")
    check_equal([g["broken"] for g in shown], [False, False, False, False, True],
                "glyphs shown with the broken mark")
    s.shot("dotted-grid")
    # A window manager may still be moving the window the first clicks aim at.
    s.settled_frame_rect(MAIN_TITLE)
    glyph_menu(s, 1, "&Add to Selection")
    glyph_menu(s, 2, "&Add to Selection")
    glyph_menu(s, 4, "&Add to Selection")
    sel = s.wait_window("Current Selection")
    check_equal([i["text"] for i in s.child(sel, "ListBox")["items"]],
                ["  arrow.left.bmp", "  arrow.right.bmp", "  " + latin1], "the selection")

    s.click_control(MAIN_TITLE, "PackBtn")
    s.wait_gone("Current Selection")
    glyph_menu(s, 1, "&Add to Pack")
    glyph_menu(s, 3, "A&dd all Glyphs to Pack")
    box = s.message_box("the glyphs not added")
    check_equal((box["title"], box["text"]),
                (APP_TITLE, "2 glyphs not added: arrow.left.bmp (already in the pack), "
                            "zz.bmp (cannot be read: Bitmap ist ungültig)"), "the message")
    s.shot("add-all-message")
    s.answer_box(box, "OK")
    pack = s.wait_window("Pack Editor")
    check_equal([i["text"] for i in s.child(pack, "ListBox")["items"]],
                ["  arrow.left.bmp", "  arrow.right.bmp", "  bell.bmp", "  " + latin1],
                "the pack editor's list")
    s.click_control(MAIN_TITLE, "ExitBtn")
    box = s.message_box("the question about unsaved glyphs")
    s.click_button(box, "&Nein")
    check_equal(s.wait_exit(), 0, "exit code")
    check_app_folder(s)


def scenario_two_copies(s):
    """Two copies of the program started from one folder open one large
    pack: the second unpacks into a folder of its own, and its end leaves
    the first one's glyphs in place, so that the first pages on. Each
    removes its own folder at its end."""
    large = s.pack("Large.plk", sample_names(s.args)[:60])
    copies = []
    for left in (20, 400):
        # Side by side: each copy reads the placement pl.ini holds as it starts.
        s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", large), ("PixelsPerInch", "96"),
                                                  ("NormPos", f"{left},60,{left + 287},349")]),
                              ("TGlyphMainForm.Favmru", [("Item_0", large)])]))
        s.probe_file = os.path.join(s.run_dir, f"probe-{len(copies) + 1}.json")
        s.start()
        # stop() ends the copy started last; the other goes as well.
        s.undo.append(lambda proc=s.proc: proc.poll() is None and os.killpg(proc.pid, signal.SIGKILL))
        s.wait_status(large, "60 Glyphs")
        copies.append((s.proc, s.probe_file))
    first_tmp, second_tmp = s.tmp, s.tmp + "2"
    check_equal(len(s.tmp_files()), 60, "files in the first copy's Tmp")
    check_equal(len([n for n in os.listdir(second_tmp) if n != TMP_MARK]), 60,
                "files in the second copy's Tmp2")
    s.shot("two-copies")

    # The second copy ends: its folder goes, the first one's stays.
    exit_program(s)
    check(not os.path.exists(second_tmp), "the second copy left its folder")
    check_equal(len(s.tmp_files()), 60, "files in Tmp after the second copy ended")

    s.proc, s.probe_file = copies[0]
    s.last = None
    s.wait_window(MAIN_TITLE)
    s.click_control(MAIN_TITLE, "NextBtn")
    s.wait("the second page", lambda snap: len(s.visible_glyphs()) == 18)
    shown = s.visible_glyphs()
    check(shown[0]["hint"].endswith("Glyph No.:43"), f"first hint {shown[0]['hint']!r}")
    check_equal([g["name"] for g in shown if g["broken"]], [], "glyphs shown broken")
    s.shot("first-copy-next")
    exit_program(s)
    check(not os.path.exists(first_tmp), "the first copy left its folder")
    check_app_folder(s)


BREEZE = "/usr/share/icons/breeze/index.theme"


def theme_names(index):
    """The icon names of a theme's own folders of scale 1, by the rules of
    the desktop's icon themes: the folders of Directories and
    ScaledDirectories that have a section with a size and stay inside the
    theme, their PNG, SVG and XPM files and links, the links unfollowed."""
    sections, current = {}, None
    with open(index, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if not line or line[0] in "#;":
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], {})
            elif current is not None and "=" in line:
                key, value = line.split("=", 1)
                current.setdefault(key.strip(), value.strip())
    theme = sections["Icon Theme"]
    dirs = [d.strip() for key in ("Directories", "ScaledDirectories")
            for d in theme.get(key, "").split(",") if d.strip()]
    root, names = os.path.dirname(index), set()
    for d in dict.fromkeys(dirs):
        keys = sections.get(d, {})
        if d.startswith("/") or ".." in d.split("/") or int(keys.get("Size", "0") or 0) <= 0:
            continue
        if int(keys.get("Scale", "1") or 1) != 1 or not os.path.isdir(os.path.join(root, d)):
            continue
        for entry in os.listdir(os.path.join(root, d)):
            name, dot, ext = entry.rpartition(".")
            mode = os.lstat(os.path.join(root, d, entry)).st_mode
            if dot and name and ext in ("png", "svg", "xpm") and \
                    (stat.S_ISREG(mode) or stat.S_ISLNK(mode)):
                names.add(name)
    return sorted(names)


def scenario_theme(s):
    """An installed icon theme (Breeze) as the source: one glyph per icon
    name, named in the tooltip with its context; "context:actions" leaves
    the actions, two of which go to the pack editor. The pack it saves opens
    again as a source, its glyphs keyed BMP strips of the icons' size."""
    check(os.path.exists(BREEZE), "breeze-icon-theme is not installed (scripts/deps)")
    names = theme_names(BREEZE)
    s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", BREEZE)])]))
    s.start()
    s.wait_status(BREEZE, f"{len(names)} Glyphs")
    check_equal([g["hint"].split("\n")[0] for g in s.visible_glyphs()], names[:42],
                "the first icons, by name")
    s.shot("theme")

    bar = s.main_control("SBar")
    s.click_at(bar["x"] + 20, bar["y"] + bar["h"] // 2)
    s.type_text("context:actions")
    panels = s.wait("the context filter in the status bar", lambda snap: (
        lambda p: p if p[0] == "Filter: context:actions" else None)(
        s.child(s.find_window(snap, MAIN_TITLE), "SBar")["panels"]))
    shown, whole = (int(n) for n in panels[1].split(" of "))
    check(0 < shown < whole == len(names), f"the count under the filter: {panels[1]!r}")
    hints = [g["hint"].split("\n") for g in s.visible_glyphs()]
    check(all(h[1].startswith("Actions, sizes ") for h in hints),
          f"icons of another context: {[h[:2] for h in hints if not h[1].startswith('Actions')]}")
    s.shot("theme-actions")

    picked = [h[0] for h in hints[:2]]
    s.click_control(MAIN_TITLE, "PackBtn")
    glyph_menu(s, 1, "&Add to Pack")
    glyph_menu(s, 2, "&Add to Pack")
    pack = s.wait_window("Pack Editor")
    items = [f"  {lower_az(n.split('.')[0])}.bmp" for n in picked]
    check_equal([i["text"] for i in s.child(pack, "ListBox")["items"]], items,
                "the pack editor's list")
    target = os.path.join(s.work, "actions.plk")
    s.click_control("Pack Editor", "Savebtn")
    title = "Save all glyphs As pack To disk"
    dialog = s.wait_window(title)
    s.click(s.child(dialog, "fileNameEdit"))
    s.xdo("key", "ctrl+a")
    s.type_text(target)
    s.wait("the typed name", lambda snap: s.child(s.find_window(snap, title),
                                                   "fileNameEdit")["text"] == target)
    for attempt in range(3):
        s.click_button(s.wait_window(title), "&Save")
        try:
            s.wait_gone(title, timeout=2)
            break
        except Failure:
            if attempt == 2:
                raise
    s.wait("the saved pack", lambda snap: os.path.exists(target))
    check_equal(s.pack_names(target), items, "the saved pack")
    exit_program(s)
    check_equal(s.ini().get("TGlyphMainForm", "Find_StartDir"), BREEZE, "stored source")

    # The pack as a source: the two icons as keyed strips of 16 pixels.
    s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", target)])]))
    s.start()
    s.wait_status(target, "2 Pictures")
    shown = s.visible_glyphs()
    check_equal([g["hint"].split("\n")[0] for g in shown], items, "the pack's glyphs")
    check_equal([g["broken"] for g in shown], [False, False], "glyphs shown broken")
    out = subprocess.run([s.args.pack_tool, "list", target], check=True, capture_output=True,
                         text=True).stdout
    heights = [line.split("\t")[1].split("x")[1] for line in out.splitlines() if "\t" in line]
    for h, height in zip(hints[:2], heights):
        if "16" in h[1].split("sizes ")[1].split():
            check_equal(height, "16", f"the height of {h[0]} in the pack")
    exit_program(s)
    check_app_folder(s)


FONT_AWESOME = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf"
MATERIAL = "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf"


def scenario_likeness(s):
    """More Like This from the glyph menu ranks the folder by likeness: the
    glyph first, its own drawings at other sizes and colours next, the
    status bar naming it; Esc gives the folder back as it was, filter and
    all. The magnifier's button asks the same for the glyph it shows. The
    signatures are kept in the user's cache folder, and a restart finds
    them."""
    samples = sample_names(s.args)
    folder = s.glyph_dir("Samples", {n: n for n in samples})
    s.write_ini(ini_text([("TGlyphMainForm", [("Find_StartDir", folder)])]))
    s.start()
    s.wait_status(folder, f"{len(samples)} Glyphs")
    names = [g["hint"].split("\n")[0] for g in s.visible_glyphs()]
    family = ["arrowleft.bmp", "arrowleft24.bmp", "arrowleft_tc.bmp"]

    def ranked(name):
        want = [f"Like: {name}", f"{len(samples)} Glyphs"]
        s.wait(f"the status bar to show {want}", lambda snap: s.child(
            s.find_window(snap, MAIN_TITLE), "SBar")["panels"] == want)
        s.settled_frame_rect(MAIN_TITLE)
        return [g["hint"].split("\n")[0] for g in s.visible_glyphs()]

    glyph_menu(s, names.index("arrowleft.bmp") + 1, "More &Like This")
    shown = ranked("arrowleft.bmp")
    check_equal(shown[0], "arrowleft.bmp", "the glyph asked about first")
    check_equal(sorted(shown[:3]), family, "its own drawings next")
    check(s.main_control("NextBtn")["enabled"], "the ranking pages like the folder")
    s.shot("ranked")
    # Paging and the glyph menu act on the ranking.
    s.click_control(MAIN_TITLE, "NextBtn")
    s.wait("the second page of the ranking", lambda snap: s.child(
        s.find_window(snap, MAIN_TITLE), "PrevBtn")["enabled"])
    s.click_control(MAIN_TITLE, "PrevBtn")
    s.wait("the first page again", lambda snap: not s.child(
        s.find_window(snap, MAIN_TITLE), "PrevBtn")["enabled"])

    press_key_in_main(s, "Escape", 1)
    s.wait_status(folder, f"{len(samples)} Glyphs", "the folder after Esc")
    check_equal([g["hint"].split("\n")[0] for g in s.visible_glyphs()], names,
                "the folder's first page after Esc")

    # The magnifier asks for the glyph it shows.
    bell = names.index("bell.bmp") + 1
    s.click(s.main_control(f"SpeedButton{bell}"))
    press_key_in_main(s, "F9", 1)
    magnifier = s.wait_window("Magnifier")
    s.wait("the bell in the magnifier", lambda snap: s.child(
        s.find_window(snap, "Magnifier"), "GlyphName")["text"] == "bell.bmp")
    s.click(s.child(magnifier, "MoreLikeBtn"))
    shown = ranked("bell.bmp")
    check_equal(sorted(shown[:3]), ["bell.bmp", "bell24.bmp", "bell_tc.bmp"], "bells first")
    exit_program(s)

    cache = os.path.join(s.home, ".cache")
    kept = [f for _, _, files in os.walk(cache) for f in files if f.endswith(".sig")]
    check_equal(len(kept), 1, f"signature files under {cache}")
    s.start()
    s.wait_status(folder, f"{len(samples)} Glyphs")
    glyph_menu(s, names.index("arrowleft.bmp") + 1, "More &Like This")
    check_equal(sorted(ranked("arrowleft.bmp")[:3]), family, "the ranking after a restart")
    exit_program(s)


def scenario_font(s):
    """An icon font (Font Awesome) on the command line, on the dark face:
    one glyph per icon, named by the font, the tooltip with the code point
    and the character to type, drawn in the face's text colour (white).
    Copy Glyph puts the character and the glyph's own picture (black) on
    the clipboard. Add Font... offers the installed fonts, icon fonts first,
    and the one chosen (Material Design Icons) becomes a favourite and the
    source, stored by its path."""
    check(os.path.exists(FONT_AWESOME), "fonts-font-awesome is not installed (scripts/deps)")
    s.write_ini(ini_text([("View", [("Background", "Dark")])]))
    s.start(argv=[FONT_AWESOME])
    s.wait_status(FONT_AWESOME, "675 Glyphs")
    hints = [g["hint"].split("\n") for g in s.visible_glyphs()]
    check_equal([h[0] for h in hints[:4]], ["glass", "music", "search", "envelope"],
                "the first glyphs, by the font's names")
    check_equal(hints[0][1], "U+F000, type: \uf000", "the code point and the text to type")
    check_equal([g["image"] for g in s.visible_glyphs()[:2]], [[16, 16]] * 2, "glyph sizes")

    def white_on(k):
        b = grid_button(s, k)
        screen = screen_pixels(s)
        return any(screen[b["y"] + y][b["x"] + x] == (255, 255, 255)
                   for y in range(4, b["h"] - 4) for x in range(4, b["w"] - 4))

    s.settled_frame_rect(MAIN_TITLE)
    s.wait("the glyph in the dark face's text colour, white", lambda snap: white_on(1))
    s.shot("font-dark")

    glyph_menu(s, 3, "&Copy Glyph")
    clip = s.wait("the glyph on the clipboard", lambda snap: (
        lambda c: c if c.get("text") else None)(snap.get("clipboard", {})))
    check_equal(clip["text"], "\uf002", "the character copied")
    check_equal(clip.get("image"), [16, 16], "the picture copied")
    check_equal(clip.get("colours"), ["#000000"], "the colours of the picture copied: its own")

    bar = s.main_control("SBar")
    s.click_at(bar["x"] + 20, bar["y"] + bar["h"] // 2)
    s.type_text("arrow")
    s.wait("the name filter", lambda snap: s.child(s.find_window(snap, MAIN_TITLE),
                                                    "SBar")["panels"][0] == "Filter: arrow")
    names = [g["hint"].split("\n")[0] for g in s.visible_glyphs()]
    check(names and all("arrow" in n for n in names), f"the glyphs the filter left: {names}")

    # Add Font...: the installed fonts, icon fonts first; Material Design
    # Icons, of the most private-use glyphs, becomes a favourite and the source.
    check(os.path.exists(MATERIAL), "fonts-materialdesignicons-webfont is not installed")
    s.click_control(MAIN_TITLE, "PathBtn")
    s.wait_window("Favorites")
    s.choose_from_menu("Favorites", "AddBtn", "PopupMenu1", "Add &Font...")
    dialog = s.wait_window("Add Font")
    offered = [r["text"] for r in s.child(dialog, "FontList")["items"]]
    check(offered and offered[0].startswith("Material Design Icons (1650 glyphs, 1650 private use)"),
          f"the fonts offered: {offered[:3]}")
    s.shot("font-dialog")
    s.click(s.child(dialog, "OkBtn"))
    s.wait_gone("Add Font")

    def added(snap):
        w = s.find_window(snap, "Favorites")
        rows = s.child(w, "Tree")["items"] if w else []
        return rows if MATERIAL in [r["text"] for r in rows] else None

    rows = s.wait("the font in the favourites", added)
    index = [r["text"] for r in rows].index(MATERIAL)
    s.click_mark(rows[index])
    s.wait("the font's favourite to be checked", lambda snap: s.child(
        s.find_window(snap, "Favorites"), "Tree")["checkedIndex"] == index)
    s.click_control("Favorites", "CloseBtn")
    s.wait_gone("Favorites")
    s.wait_status(MATERIAL, "1650 Glyphs")
    check_equal(s.visible_glyphs()[0]["hint"].split("\n")[:2],
                ["vector-square", "U+F001, type: \uf001"], "the first glyph of the font added")
    exit_program(s)
    check_equal(s.ini().get("TGlyphMainForm", "Find_StartDir"), MATERIAL, "stored source")
    check_app_folder(s)


SCENARIOS = {name[len("scenario_"):]: f for name, f in globals().items()
             if name.startswith("scenario_")}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--pack-tool", required=True)
    parser.add_argument("--pixels", help="the pixels tool (pixels.cpp)")
    parser.add_argument("--samples", required=True)
    parser.add_argument("--wm", action="store_true",
                        help="run under a window manager (openbox), as on a desktop")
    parser.add_argument("--installed", help="the prefix of a scratch install")
    args = parser.parse_args()
    for path in ("program", "probe", "pack_tool", "pixels", "samples", "installed"):
        if getattr(args, path):
            setattr(args, path, os.path.abspath(getattr(args, path)))
    for tool in ("Xvfb", "xdotool") + (("openbox", "xprop") if args.wm else ()):
        if shutil.which(tool) is None:
            print(f"{tool} is not installed (scripts/deps installs it)", file=sys.stderr)
            return 1

    s = Session(args, args.scenario)
    ok = False
    skipped = None
    try:
        SCENARIOS[args.scenario](s)
        ok = True
    except Skip as e:
        ok = True
        skipped = str(e)
    except Failure as e:
        print(f"FAILED: {e}", file=sys.stderr)
    except Exception:
        traceback.print_exc()
    finally:
        if not ok:
            s.shot("failure")
            print("--- on the screen last:\n" + s.describe(), file=sys.stderr)
        s.stop()
        if not ok:
            print("--- program output:\n" + s.program_log(), file=sys.stderr)
        if ok and not os.environ.get("PL_E2E_KEEP"):
            shutil.rmtree(s.root, ignore_errors=True)
        else:
            print(f"--- kept: {s.root}", file=sys.stderr)
    if skipped:
        print(f"{args.scenario}: skipped: {skipped}")
        return SKIPPED
    print(f"{args.scenario}: {'passed' if ok else 'FAILED'}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
