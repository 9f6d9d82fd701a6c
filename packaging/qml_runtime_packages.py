#!/usr/bin/env python3
"""The Debian packages of every QML module the program can load, and a check of the declarations.

  qml_runtime_packages.py scan --scanner <qmlimportscanner> --source <src/ui/qml>
      --import-path <dir>... --own <module> --output <file>
  qml_runtime_packages.py check --list <file> --depends <Depends text> --install-deps <script>

scan: Qt's qmlimportscanner lists the modules our QML imports, following the modules' qmldir
imports. A Qt module can load QML of its own that no qmldir names (Qt Quick Dialogs builds its
file dialog from QML that imports Qt.labs.folderlistmodel), so every QML file that the package of a
found module ships is scanned as well, until no new package turns up. Each module is mapped to the
package that ships its qmldir (dpkg -S). A module that is not installed here is written as
"missing", except one that a qmldir imports only optionally (another platform's style).
The output has one line per package, "<package> <module>...", and "missing <module>" lines.

check: every package of the list is in the package's Depends and in the install step; nothing is
missing. Exits 1 and says what to add otherwise.
"""
import argparse
import json
import re
import subprocess
import sys
from pathlib import Path


def scan_imports(scanner, import_paths, root=None, files=None):
    command = [scanner]
    if root is not None:
        command += ["-rootPath", str(root)]
    if files:
        command += ["-qmlFiles", *map(str, files)]
    for path in import_paths:
        command += ["-importPath", str(path)]
    output = subprocess.run(command, check=True, capture_output=True, text=True).stdout
    return [entry for entry in json.loads(output) if entry.get("type") == "module"]


def qmldir_optional_imports(module_path):
    qmldir = Path(module_path) / "qmldir"
    if not qmldir.is_file():
        return set()
    names = set()
    for line in qmldir.read_text(encoding="utf-8", errors="replace").splitlines():
        words = line.split()
        if len(words) >= 3 and words[0] == "optional" and words[1] == "import":
            names.add(words[2])
    return names


def owning_packages(paths):
    """{path: package} for the paths some installed package ships."""
    if not paths:
        return {}
    result = subprocess.run(["dpkg", "-S", *map(str, paths)], capture_output=True, text=True)
    owners = {}
    for line in result.stdout.splitlines():
        package, _, path = line.partition(": ")
        if "," in package:  # a diversion or a path shared by several packages
            package = package.split(",")[0]
        owners[path.strip()] = package.split(":")[0].strip()
    return owners


def package_qml_files(package):
    listing = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True).stdout
    # designer/ holds Qt Design Studio's property sheets, which a running program never loads.
    return sorted(Path(line) for line in listing.splitlines()
                  if line.endswith(".qml") and "/designer/" not in line and Path(line).is_file())


def scan(args):
    modules = {}  # name -> path or None
    optional = set()

    def add(entries):
        new = []
        for entry in entries:
            name = entry.get("name")
            if not name or name in args.own or name in modules:
                continue
            modules[name] = entry.get("path")
            new.append(name)
            if entry.get("path"):
                optional.update(qmldir_optional_imports(entry["path"]))
        return new

    add(scan_imports(args.scanner, args.import_path, root=args.source))
    packages = {}  # package -> module names
    scanned = set()
    while True:
        located = {name: Path(path) / "qmldir" for name, path in modules.items() if path}
        owners = owning_packages(sorted({str(q) for q in located.values()}))
        for name, qmldir in located.items():
            package = owners.get(str(qmldir))
            if package:
                packages.setdefault(package, set()).add(name)
        fresh = sorted(set(packages) - scanned)
        if not fresh:
            break
        for package in fresh:
            scanned.add(package)
            files = package_qml_files(package)
            if files:
                add(scan_imports(args.scanner, args.import_path, files=files))

    lines = [f"{package} {' '.join(sorted(names))}" for package, names in sorted(packages.items())]
    for name, path in sorted(modules.items()):
        if not path and name not in optional:
            lines.append(f"missing {name}")
        elif path and not any(name in names for names in packages.values()):
            lines.append(f"missing {name} (at {path}, which no installed package ships)")
    Path(args.output).write_text("\n".join(lines) + "\n", encoding="utf-8")


def install_step_packages(script):
    text = Path(script).read_text(encoding="utf-8")
    block = re.search(r"^packages=\((.*?)^\)", text, re.S | re.M)
    if not block:
        sys.exit(f"{script}: no packages=( … ) list")
    words = []
    for line in block.group(1).splitlines():
        words += line.split("#", 1)[0].split()
    return set(words)


def depends_packages(depends):
    names = set()
    for clause in depends.split(","):
        for alternative in clause.split("|"):
            word = alternative.strip().split(" ")[0].split("(")[0].strip()
            if word:
                names.add(word)
    return names


def check(args):
    needed = {}
    missing_modules = []
    for line in Path(args.list).read_text(encoding="utf-8").splitlines():
        words = line.split()
        if not words:
            continue
        if words[0] == "missing":
            missing_modules.append(" ".join(words[1:]))
        else:
            needed[words[0]] = words[1:]
    if not needed:
        sys.exit(f"{args.list} names no package: the scan found nothing")
    depends = depends_packages(args.depends)
    install = install_step_packages(args.install_deps)
    problems = []
    for module in missing_modules:
        problems.append(f"QML module {module} is loaded but not installed on this machine: install "
                        "the package that ships it, in the install step and in Depends")
    for package, modules in sorted(needed.items()):
        for where, declared in (("Depends (packaging/CMakeLists.txt)", depends),
                                (f"the install step ({args.install_deps})", install)):
            if package not in declared:
                problems.append(f"{package} (QML {', '.join(modules)}) is missing from {where}")
    for problem in problems:
        print(f"FAIL: {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"{len(needed)} packages of QML modules, all in Depends and in the install step: "
          + ", ".join(sorted(needed)))


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    s = commands.add_parser("scan")
    s.add_argument("--scanner", required=True)
    s.add_argument("--source", required=True)
    s.add_argument("--import-path", action="append", default=[])
    s.add_argument("--own", action="append", default=[])
    s.add_argument("--output", required=True)
    c = commands.add_parser("check")
    c.add_argument("--list", required=True)
    c.add_argument("--depends", required=True)
    c.add_argument("--install-deps", required=True)
    args = parser.parse_args()
    scan(args) if args.command == "scan" else check(args)


if __name__ == "__main__":
    main()
