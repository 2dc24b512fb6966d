#!/usr/bin/env python3
"""A scratch install of the build, and the checks an installed copy must pass.

    check_install.py --build BUILD --root ROOT --cmake CMAKE

Installs BUILD with the prefix /usr into ROOT (as DESTDIR), then checks: the
list of installed files; the menu entry (desktop-file-validate, its Exec and
Icon); the AppStream metainfo (appstreamcli validate --no-net); the pack file
type (update-mime-database, the glob and comment it yields); the man pages
(man --warnings); the bash completion; and that both programs answer --help
and --version without a display, and misuse with status 2. ROOT stays for
the scenario e2e.py installed.
"""

import argparse
import glob
import gzip
import os
import shutil
import subprocess
import sys
import tempfile

APP_ID = "com.example.pictolumina"
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]

EXPECTED = sorted(
    ["bin/pictolumina", "bin/pictolumina-pack",
     "share/pictolumina/Pictolumina.hlp",
     f"share/applications/{APP_ID}.desktop",
     f"share/metainfo/{APP_ID}.metainfo.xml",
     f"share/mime/packages/{APP_ID}.xml",
     f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
     "share/man/man1/pictolumina.1.gz", "share/man/man1/pictolumina-pack.1.gz",
     "share/bash-completion/completions/pictolumina",
     "share/bash-completion/completions/pictolumina-pack",
     "share/doc/pictolumina/copyright", "share/doc/pictolumina/changelog.gz",
     "share/lintian/overrides/pictolumina"]
    + [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES])

failures = []


def fail(message):
    failures.append(message)
    print(f"FAILED: {message}", file=sys.stderr)


def run(argv, env=None, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, env=env, **kwargs)


def headless_env():
    """No display of any kind: what --help and --version must cope with."""
    env = dict(os.environ)
    for var in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(var, None)
    return env


def check_files(usr):
    found = sorted(os.path.relpath(os.path.join(d, f), usr)
                   for d, _, files in os.walk(usr) for f in files)
    if found != EXPECTED:
        fail("installed files differ:\n  missing: %s\n  extra: %s"
             % (sorted(set(EXPECTED) - set(found)), sorted(set(found) - set(EXPECTED))))
    for program in ("bin/pictolumina", "bin/pictolumina-pack"):
        if not os.access(os.path.join(usr, program), os.X_OK):
            fail(f"{program} is not executable")


def check_desktop_entry(usr):
    entry = os.path.join(usr, "share/applications", f"{APP_ID}.desktop")
    r = run(["desktop-file-validate", entry])
    # Hints (two main categories are asked for) are not failures.
    problems = [line for line in r.stdout.splitlines() if ": hint: " not in line]
    if r.returncode != 0 or problems:
        fail("desktop-file-validate:\n" + r.stdout + r.stderr)
    with open(entry) as f:
        keys = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    words = keys.get("Exec", "").split()
    if not words or not os.path.isfile(os.path.join(usr, "bin", words[0])):
        fail(f"Exec names no installed program: {keys.get('Exec')!r}")
    if keys.get("Icon") != APP_ID:
        fail(f"Icon is {keys.get('Icon')!r}, the icons are named {APP_ID}")
    if "application/x-pictolumina-pack;" not in keys.get("MimeType", ""):
        fail(f"MimeType lacks the pack type: {keys.get('MimeType')!r}")


def check_metainfo(usr):
    r = run(["appstreamcli", "validate", "--no-net", "--pedantic",
             os.path.join(usr, "share/metainfo", f"{APP_ID}.metainfo.xml")])
    if r.returncode != 0:
        fail("appstreamcli validate --no-net:\n" + r.stdout + r.stderr)


def check_mime(usr):
    with tempfile.TemporaryDirectory() as db:
        os.mkdir(os.path.join(db, "packages"))
        shutil.copy(os.path.join(usr, "share/mime/packages", f"{APP_ID}.xml"),
                    os.path.join(db, "packages"))
        r = run(["update-mime-database", "-V", db])
        if r.returncode != 0 or "warning" in (r.stdout + r.stderr).lower():
            fail("update-mime-database:\n" + r.stdout + r.stderr)
            return
        with open(os.path.join(db, "globs2")) as f:
            globs = f.read()
        if "application/x-pictolumina-pack:*.plk:cs" not in globs:
            fail("the pack type has no case-sensitive *.plk glob:\n" + globs)
        with open(os.path.join(db, "application", "x-pictolumina-pack.xml")) as f:
            if "<comment>Pictolumina Pack</comment>" not in f.read():
                fail("the pack type's comment is not \"Pictolumina Pack\"")


def check_man_pages(usr):
    for name in ("pictolumina", "pictolumina-pack"):
        page = os.path.join(usr, "share/man/man1", f"{name}.1.gz")
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        r = run(["man", "--warnings", "-E", "UTF-8", "-l", page], env=env)
        if r.returncode != 0 or r.stderr.strip():
            fail(f"man {name}:\n{r.stderr}")
        with gzip.open(page, "rt") as f:
            if f".TH {name.upper()} 1" not in f.read():
                fail(f"{name}.1 does not start its own page")


def complete(usr, line):
    """What bash completion offers at the end of the command line."""
    script = os.path.join(usr, "share/bash-completion/completions", line.split()[0])
    words = line.split(" ")
    program = f"""
source /usr/share/bash-completion/bash_completion
source {script!r}
COMP_WORDS=({" ".join(repr(w) for w in words)})
COMP_CWORD={len(words) - 1}
COMP_LINE={line!r}
COMP_POINT={len(line)}
[[ $(complete -p {words[0]}) =~ -F\ ([^ ]+) ]] || exit 1
"${{BASH_REMATCH[1]}}" {words[0]} {words[-1]!r} {words[-2]!r}
printf '%s\\n' "${{COMPREPLY[@]}}"
"""
    r = run(["bash", "-c", program], cwd=tempfile.gettempdir())
    return r.stdout.split(), r.stderr


def check_completion(usr):
    cases = {
        "pictolumina-pack ": ["--help", "--version", "check", "create", "extract", "help", "list",
                              "similar", "verify"],
        "pictolumina-pack help ": ["check", "create", "extract", "help", "list", "similar",
                                    "verify"],
        "pictolumina-pack list --": ["--help"],
        "pictolumina-pack create --": ["--context", "--help", "--size"],
        "pictolumina-pack check --size ": ["16", "22", "24", "32", "48"],
        "pictolumina --": ["--help", "--version"],
    }
    for line, expected in cases.items():
        got, err = complete(usr, line)
        if sorted(got) != expected:
            fail(f"completion of {line!r}: {sorted(got)} {err}")


def check_programs(usr):
    env = headless_env()
    program, tool = os.path.join(usr, "bin/pictolumina"), os.path.join(usr, "bin/pictolumina-pack")
    cases = [  # argv, status, stream, start of what it prints
        ([program, "--help"], 0, "out", "Usage: pictolumina [OPTION]... [SOURCE]\n"),
        ([program, "--version"], 0, "out", "Pictolumina 2.0 (build "),
        ([program, "--frob"], 2, "err", "pictolumina: unknown option '--frob'\nUsage: "),
        ([tool, "--help"], 0, "out", "Usage: pictolumina-pack COMMAND"),
        ([tool, "--version"], 0, "out", "pictolumina-pack (Pictolumina 2.0, build "),
        ([tool, "help", "extract"], 0, "out", "Usage: pictolumina-pack extract PACK DIR\n"),
        ([tool, "create", "--help"], 0, "out", "Usage: pictolumina-pack create PACK"),
        ([tool, "frob"], 2, "err", "pictolumina-pack: unknown command"),
    ]
    for argv, status, stream, start in cases:
        r = run(argv, env=env, timeout=30)
        text = r.stdout if stream == "out" else r.stderr
        if r.returncode != status or not text.startswith(start):
            fail(f"{' '.join(os.path.basename(a) for a in argv)}: status {r.returncode}, "
                 f"stdout {r.stdout[:200]!r}, stderr {r.stderr[:200]!r}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--root", required=True)
    parser.add_argument("--cmake", default="cmake")
    args = parser.parse_args()

    shutil.rmtree(args.root, ignore_errors=True)
    r = run([args.cmake, "--install", args.build, "--prefix", "/usr"],
            env=dict(os.environ, DESTDIR=args.root))
    if r.returncode != 0:
        print("cmake --install failed:\n" + r.stdout + r.stderr, file=sys.stderr)
        return 1
    usr = os.path.join(args.root, "usr")
    for check in (check_files, check_desktop_entry, check_metainfo, check_mime, check_man_pages,
                  check_completion, check_programs):
        check(usr)
    print("install tree: " + ("FAILED" if failures else "passed"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
