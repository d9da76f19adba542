#!/usr/bin/env python3
"""The checks of `ansible-test sanity`, run from the files ansible-core installs.

ansible-test builds a virtual environment per check and fills it from the
Python package index, which this project's machines cannot reach; the checks
themselves are plain programs shipped with ansible-core (code-smell scripts,
validate-modules) or Debian packages (pycodestyle, pylint, yamllint). This
runs each on the collection as ansible-test would, honouring the collection's
tests/sanity/ignore-*.txt, and exits non-zero when any reports a problem.

Usage: collection_sanity.py COLLECTION_DIR
"""

import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile


def skip(reason):
    print("SKIP: " + reason)
    sys.exit(1 if os.environ.get("CI") == "true" else 77)


try:
    import ansible
    import ansible_test
except ImportError:
    skip("ansible-core is missing")
for tool in ("pycodestyle", "pylint", "yamllint", "ansible-doc"):
    if shutil.which(tool) is None:
        skip(tool + " is missing (scripts/deps.sh installs it)")

SANITY = os.path.join(os.path.dirname(ansible_test.__file__), "_util", "controller", "sanity")
ANSIBLE_VERSION = ".".join(ansible.__version__.split(".")[:2])


def collection_files(root):
    files = []
    for folder, _, names in os.walk(root):
        if os.sep + "." in folder[len(root):]:
            continue
        for name in names:
            path = os.path.relpath(os.path.join(folder, name), root)
            if not name.endswith((".tar.gz", ".pyc")):
                files.append(path)
    return sorted(files)


def ignored(root):
    entries = set()
    for path in glob.glob(os.path.join(root, "tests", "sanity", "ignore-%s.txt" % ANSIBLE_VERSION)):
        with open(path, encoding="utf-8") as handle:
            for line in handle:
                if line.strip():
                    target, check = line.split()
                    entries.add((target, check))
    return entries


def run(command, cwd, env=None):
    result = subprocess.run(command, cwd=cwd, env=env, capture_output=True, text=True, check=False)
    return result.returncode, (result.stdout + result.stderr).strip()


def wanted(settings, path):
    if settings.get("prefixes") and not any(path.startswith(p) for p in settings["prefixes"]):
        return False
    if settings.get("extensions") and os.path.splitext(path)[1] not in settings["extensions"]:
        return False
    if settings.get("files") and os.path.basename(path) not in settings["files"]:
        return False
    return True


def code_smell(root, files, problems):
    for settings_path in sorted(glob.glob(os.path.join(SANITY, "code-smell", "*.json"))):
        name = os.path.splitext(os.path.basename(settings_path))[0]
        with open(settings_path, encoding="utf-8") as handle:
            settings = json.load(handle)
        if settings.get("intercept") or name == "changelog":
            continue  # needs ansible-test's own runtime; there is no changelog
        targets = files if settings.get("all_targets") else [f for f in files if wanted(settings, f)]
        if not targets:
            continue
        code, output = run([sys.executable, settings_path[:-5] + ".py"] + targets, root)
        report(name, code, output, problems)


def report(name, code, output, problems, ignore=()):
    lines = [line for line in output.splitlines() if line and not any(i in line for i in ignore)]
    if code not in (0, 1) and not lines:
        lines = ["%s exited with %d" % (name, code)]
    if lines:
        problems.extend("%s: %s" % (name, line) for line in lines)
    print("%-28s %s" % (name, "problems: %d" % len(lines) if lines else "ok"))


def python_files(files):
    return [f for f in files if f.endswith(".py")]


def main():
    root = os.path.abspath(sys.argv[1])
    problems = []
    ignores = ignored(root)
    work = tempfile.mkdtemp()
    # Compiled files go to the scratch folder, never beside the sources.
    os.environ["PYTHONPYCACHEPREFIX"] = os.path.join(work, "pycache")
    try:
        # Modules import their utilities as ansible_collections.NS.NAME.
        tree = os.path.join(work, "ansible_collections", "kelvad")
        os.makedirs(tree)
        os.symlink(root, os.path.join(tree, "printers"))
        env = dict(os.environ, PYTHONPATH=work + os.pathsep + os.path.join(SANITY, "validate-modules"),
                   ANSIBLE_COLLECTIONS_PATH=work)
        files = collection_files(root)
        code_smell(root, files, problems)

        code, output = run([sys.executable, "-m", "py_compile"] + python_files(files), root)
        report("compile", code, output, problems)

        with open(os.path.join(SANITY, "pep8", "current-ignore.txt"), encoding="utf-8") as handle:
            pep8_ignore = ",".join(line.strip() for line in handle if line.strip())
        code, output = run(["pycodestyle", "--max-line-length", "160", "--ignore", pep8_ignore]
                           + python_files(files), root)
        report("pep8", code, output, problems)

        yaml_files = [f for f in files if f.endswith((".yml", ".yaml"))]
        code, output = run(["yamllint", "-c", os.path.join(SANITY, "yamllint", "config", "default.yml"),
                            "-f", "parsable"] + yaml_files, root)
        report("yamllint", code, output, problems)

        ansible_dir = os.path.dirname(ansible.__file__)
        pylint_env = dict(env, PYTHONPATH=env["PYTHONPATH"] + os.pathsep + os.path.join(SANITY, "pylint", "plugins"),
                          ANSIBLE_TEST_MODULES_PATH=os.path.join(ansible_dir, "modules"),
                          ANSIBLE_TEST_MODULE_UTILS_PATH=os.path.join(ansible_dir, "module_utils"))
        code, output = run(["pylint", "--rcfile", os.path.join(SANITY, "pylint", "config", "collection.cfg"),
                            "--load-plugins", "string_format,unwanted", "--output-format", "parseable",
                            "--reports", "n", "--score", "n"]
                           + [os.path.join(tree, "printers", f) for f in python_files(files)], root, pylint_env)
        report("pylint", 0 if code in (0, 32) and "error" not in output.lower() else code, output, problems,
                ignore=("************* Module",))

        modules = [f for f in files if f.startswith("plugins/modules/") and f.endswith(".py")]
        skip = ["%s:0:0: E%s" % (t, c.split(":", 1)[1]) for t, c in ignores if c.startswith("validate-modules:")]
        code, output = run([sys.executable, os.path.join(SANITY, "validate-modules", "validate.py"), "--arg-spec",
                            "--collection", "ansible_collections/kelvad/printers", "--collection-version", "1.1.0",
                            "--plugin-type", "module"] + modules, root, env)
        report("validate-modules", 0 if code in (0, 3) else code, output, problems, ignore=skip)

        for module in modules:
            name = "kelvad.printers." + os.path.splitext(os.path.basename(module))[0]
            code, output = run(["ansible-doc", "--json", name], root, env)
            report("ansible-doc " + name, code, "" if code == 0 else output, problems)
    finally:
        shutil.rmtree(work)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
