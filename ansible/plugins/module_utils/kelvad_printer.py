# -*- coding: utf-8 -*-
# Copyright 2026 Kelvad Printer Tool maintainers. All rights reserved.
"""What the collection's modules share: running kelvad-printer on the managed
host, handing it secrets through private files, and the record of which
profile each printer last confirmed."""

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import binascii
import datetime
import hashlib
import hmac
import json
import os
import shutil
import stat
import tempfile

# A record larger than this is not ours (a chain's store has tens of printers,
# a few hundred bytes each); refusing it keeps a planted /dev/zero or a huge
# file from filling the module's memory.
STATE_MAX_BYTES = 4 * 1024 * 1024
STATE_VERSION = 1


class ToolError(Exception):
    """kelvad-printer could not be run, or said something we cannot read."""


def tool_command(module, executable):
    """The tool's path on the managed host, or fail the task saying where it looked."""
    path = executable if os.path.sep in executable else module.get_bin_path(executable)
    if not path or not os.access(path, os.X_OK):
        module.fail_json(msg="kelvad-printer was not found on the managed host (%s): install the "
                             "kelvad-printer-tool package or set 'executable'" % executable)
    return path


class PrivateFolder(object):
    """A folder only this user can read, for the profile text and the secrets
    the tool reads from files: they never appear on a command line, which every
    user of the host can see. Removed on the way out, whatever happened."""

    def __init__(self, parent=None):
        self.path = None
        self.parent = parent

    def __enter__(self):
        self.path = tempfile.mkdtemp(prefix="kelvad-", dir=self.parent)
        os.chmod(self.path, stat.S_IRWXU)
        return self

    def write(self, name, data):
        if isinstance(data, str):
            data = data.encode("utf-8")
        path = os.path.join(self.path, name)
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, stat.S_IRUSR | stat.S_IWUSR)
        with os.fdopen(fd, "wb") as handle:
            handle.write(data)
        return path

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)
        return False


def hex_of(text):
    """The tool's hex form of a text's UTF-8 bytes ("41 42")."""
    return " ".join("%02X" % byte for byte in bytearray(text.encode("utf-8")))


def mask_secrets(hex_bytes, secrets):
    """The page's bytes with every secret's bytes shown as '**', so a dry run
    can be shown in a result without the Wi-Fi key or PIN in it."""
    for secret in secrets:
        if not secret:
            continue
        secret_hex = hex_of(secret)
        hidden = " ".join(["**"] * len(secret_hex.split(" ")))
        hex_bytes = hex_bytes.replace(secret_hex, hidden)
    return hex_bytes


def parse_dry_run(stdout):
    """[(page, hex)] from 'page: 1F 73 ...' lines, in the order they would be sent."""
    pages = []
    for line in stdout.splitlines():
        page, sep, hex_bytes = line.partition(":")
        if not sep or not page.strip():
            raise ToolError("unexpected dry-run line: %r" % line[:120])
        pages.append((page.strip(), hex_bytes.strip()))
    return pages


def parse_json(stdout, what):
    try:
        return json.loads(stdout)
    except ValueError as error:
        raise ToolError("kelvad-printer %s did not print JSON (%s): %r" % (what, error, stdout[:200]))


def tool_message(rc, stdout, stderr):
    text = (stderr or "").strip() or (stdout or "").strip()
    return text or "kelvad-printer exited with status %d" % rc


class AppliedRecord(object):
    """Which profile (by a keyed digest of its text and secrets) each printer
    (by MAC, or by its link when no MAC is known) last confirmed taking.

    The digest is an HMAC with a random key kept in the same file: a plain
    hash of a profile that holds a short Wi-Fi key could be guessed back from
    the file; only someone who can already read the file (mode 0600) could
    try. The file is replaced whole (write beside, then rename), so a task
    stopped half-way leaves the previous record, never a torn one."""

    def __init__(self, path):
        self.path = path
        self.key = None
        self.printers = {}

    def load(self):
        try:
            fd = os.open(self.path, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK)
        except OSError as error:
            if error.errno == 2:  # ENOENT: nothing applied yet
                self.key = binascii.hexlify(os.urandom(32)).decode("ascii")
                return
            raise ToolError("cannot read the record %s: %s" % (self.path, error.strerror))
        with os.fdopen(fd, "rb") as handle:
            info = os.fstat(handle.fileno())
            if not stat.S_ISREG(info.st_mode):
                raise ToolError("the record %s is not a regular file" % self.path)
            data = handle.read(STATE_MAX_BYTES + 1)
        if len(data) > STATE_MAX_BYTES:
            raise ToolError("the record %s is larger than %d bytes" % (self.path, STATE_MAX_BYTES))
        try:
            content = json.loads(data.decode("utf-8"))
            self.key = str(content["key"])
            self.printers = dict(content["printers"])
            binascii.unhexlify(self.key)
        except (ValueError, KeyError, TypeError) as error:
            raise ToolError("the record %s cannot be read (%s); remove it to start afresh" % (self.path, error))

    def digest(self, profile, secrets):
        message = profile + b"\0" + b"\0".join((s or "").encode("utf-8") for s in secrets)
        return hmac.new(binascii.unhexlify(self.key), message, hashlib.sha256).hexdigest()

    def holds(self, printer_key, digest):
        entry = self.printers.get(printer_key)
        return isinstance(entry, dict) and entry.get("digest") == digest

    def remember(self, printer_key, digest):
        self.printers[printer_key] = {
            "digest": digest,
            "confirmed": datetime.datetime.now(datetime.timezone.utc).replace(microsecond=0).isoformat(),
        }

    def save(self):
        folder = os.path.dirname(os.path.abspath(self.path))
        if not os.path.isdir(folder):
            os.makedirs(folder, stat.S_IRWXU)
        content = json.dumps({"version": STATE_VERSION, "key": self.key, "printers": self.printers},
                             indent=1, sort_keys=True).encode("utf-8")
        fd, temporary = tempfile.mkstemp(prefix=".kelvad-record-", dir=folder)
        try:
            with os.fdopen(fd, "wb") as handle:
                handle.write(content)
                handle.flush()
                os.fsync(handle.fileno())
            os.chmod(temporary, stat.S_IRUSR | stat.S_IWUSR)
            os.rename(temporary, self.path)
        except Exception:
            os.unlink(temporary)
            raise


# Options every module takes to choose the printers, as argument_spec entries.
PRINTER_CHOICE_SPEC = dict(
    link=dict(type="str"),
    targets=dict(type="list", elements="str"),
    discover=dict(type="bool", default=False),
    discover_timeout=dict(type="float", default=2),
    local_address=dict(type="str"),
    executable=dict(type="path", default="kelvad-printer"),
)


def run_module(module, run):
    """Checks the choice of printers, runs `run` and ends the task with its
    result: failed when the result says so or the tool could not be used."""
    # discover is a switch with a default, so the choice of printers is
    # checked here rather than by the argument spec.
    chosen = [name for name in ("link", "targets") if module.params[name]] + (
        ["discover"] if module.params["discover"] else [])
    if len(chosen) != 1:
        module.fail_json(msg="the printers: exactly one of link, targets or discover=true (got %s)"
                             % (", ".join(chosen) or "none"))
    try:
        result = run(module)
    except ToolError as error:
        module.fail_json(msg=str(error))
    if result.pop("failed", False):
        module.fail_json(**result)
    module.exit_json(**result)
