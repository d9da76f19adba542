#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026 Kelvad Printer Tool maintainers. All rights reserved.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r"""
---
module: apply_profile
short_description: Give receipt printers a saved settings profile
version_added: "1.1.0"
description:
  - Sends the pages of a settings profile (saved from Set Printer in Kelvad Printer Tool) to the printers
    of one store, by running C(kelvad-printer apply --json) on the managed host.
  - The printers are one link (O(link)), a list of links (O(targets)), or every printer the network search
    of the managed host finds (O(discover)).
  - Printers are not asked for their settings. Instead the module keeps, on the managed host, which
    profile (a keyed digest of its text and secrets) each printer last confirmed, by MAC address when the
    search found the printer and by its link otherwise, and sends only to printers whose record differs.
    O(force=true) sends to every printer.
  - A printer that does not confirm every page fails the task, with the printer and the reason.
  - In check mode nothing is sent; the result lists the printers that would get the profile and each
    page's bytes, with the Wi-Fi key and PIN shown as C(**).
options:
  profile:
    description:
      - Path of the profile on the managed host. Exactly one of O(profile) and O(profile_content).
    type: path
  profile_content:
    description:
      - The profile's text, for example from a template. Written to a private temporary file on the
        managed host.
    type: str
  link:
    description:
      - One printer, as C(kelvad-printer --link) takes it (C(tcp://A.B.C.D[:PORT]), C(serial:DEVICE),
        C(lp:DEVICE), C(usb[:DEVICE]), C(cups:QUEUE)).
    type: str
  targets:
    description:
      - Several printers, one link each.
    type: list
    elements: str
  discover:
    description:
      - Every printer that answers the network search of the managed host, reached at O(printer_port) of
        the address it answered from. The search's addresses and ports follow the tool's
        C(KELVAD_DISCOVERY_*) variables (set them with the task's C(environment)).
    type: bool
    default: false
  discover_timeout:
    description: How long the search waits for replies, in seconds.
    type: float
    default: 2
  local_address:
    description: The local address the search request leaves from (picks the network interface).
    type: str
  printer_port:
    description: The raw port of printers found by the search.
    type: int
    default: 9100
  wifi_key:
    description:
      - The Wi-Fi key the profile leaves out. Passed to the tool in a file only the task's user can
        read, never on a command line; never in the result.
    type: str
  pin:
    description: The device PIN the profile leaves out; handled as O(wifi_key).
    type: str
  jobs:
    description: Printers served at once (1 to 256).
    type: int
    default: 16
  printer_timeout:
    description: How long a printer may take nothing before it is given up, in seconds.
    type: float
    default: 30
  force:
    description: Send to every printer, even those that already confirmed this profile.
    type: bool
    default: false
  record:
    description:
      - The file on the managed host that keeps which profile each printer last confirmed. Created with
        mode 0600.
    type: path
    default: /var/lib/kelvad-printer/applied-profiles.json
  executable:
    description: The command-line tool on the managed host.
    type: path
    default: kelvad-printer
notes:
  - A profile that sets a fixed IP address or a MAC address goes to one printer only; the tool refuses it
    for several printers.
  - After a profile's ethernet page the printer is at its new address; with O(discover) it is still known
    by its MAC address.
requirements:
  - kelvad-printer (package kelvad-printer-tool) on the managed host
author:
  - Kelvad Printer Tool maintainers (@kelvad)
"""

EXAMPLES = r"""
- name: Give every printer of the store the shop's settings
  kelvad.printers.apply_profile:
    profile: /etc/kelvad/shop.kprofile
    discover: true
    wifi_key: "{{ vault_shop_wifi_key }}"

- name: The two printers at the counters, from a template
  kelvad.printers.apply_profile:
    profile_content: "{{ lookup('ansible.builtin.template', 'shop.kprofile.j2') }}"
    targets:
      - tcp://192.168.1.50
      - tcp://192.168.1.51
"""

RETURN = r"""
printers:
  description: Every printer the task considered, in the order the tool reported them.
  returned: always
  type: list
  elements: dict
  contains:
    printer:
      description: The printer's name (its address or device).
      type: str
    link:
      description: The link it was reached by.
      type: str
    mac:
      description: Its MAC address when the search found it, else null.
      type: str
    changed:
      description: Whether the profile was sent to it (in check mode, whether it would be).
      type: bool
    ok:
      description: Whether it confirmed every page (true for a printer that already held the profile).
      type: bool
    pages_taken:
      description: The pages it confirmed.
      type: list
      elements: str
    failed_page:
      description: The page that failed, or null.
      type: str
    message:
      description: Why it failed, or null.
      type: str
  sample:
    - printer: 192.168.1.50
      link: tcp://192.168.1.50:9100
      mac: "00:1A:FF:01:02:03"
      changed: true
      ok: true
      pages_taken: [base, heat-time, wifi]
      failed_page: null
      message: null
pages:
  description: The profile's pages in the order they are sent.
  returned: always
  type: list
  elements: str
  sample: [base, heat-time, wifi]
commands:
  description: Each page's bytes as hex, with the Wi-Fi key and PIN as C(**).
  returned: in check mode
  type: list
  elements: dict
  sample:
    - page: heat-time
      bytes: 1F 68 01 C2 01 1F 68 00 C2 01
"""

import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.kelvad.printers.plugins.module_utils.kelvad_printer import (
    PRINTER_CHOICE_SPEC, AppliedRecord, PrivateFolder, ToolError, mask_secrets, parse_dry_run, parse_json, run_module,
    tool_command, tool_message)


def discovered_printers(module, tool, params):
    args = [tool, "discover", "--json", "--timeout", str(params["discover_timeout"])]
    if params["local_address"]:
        args += ["--local", params["local_address"]]
    rc, stdout, stderr = module.run_command(args)
    if rc != 0:
        raise ToolError("the search failed: " + tool_message(rc, stdout, stderr))
    printers = []
    for found in parse_json(stdout, "discover"):
        printers.append({"printer": found["ip"], "mac": found["macHex"],
                         "link": "tcp://%s:%d" % (found["ip"], params["printer_port"])})
    return printers


def chosen_printers(module, tool, params):
    if params["discover"]:
        return discovered_printers(module, tool, params)
    links = [params["link"]] if params["link"] else params["targets"]
    seen = set()
    printers = []
    for link in links:
        link = link.strip()
        if not link or link in seen:
            module.fail_json(msg="targets: every printer once and none blank (%r)" % link)
        seen.add(link)
        printers.append({"printer": link, "mac": None, "link": link})
    return printers


def secret_options(folder, params):
    options = []
    if params["wifi_key"] is not None:
        options += ["--key-file", folder.write("wifi.key", params["wifi_key"])]
    if params["pin"] is not None:
        options += ["--pin-file", folder.write("pin", params["pin"])]
    return options


def dry_run(module, tool, profile_path, secrets_args, secrets):
    rc, stdout, stderr = module.run_command([tool, "--dry-run", "apply", profile_path] + secrets_args, data="")
    if rc != 0:
        raise ToolError(mask_secrets(tool_message(rc, stdout, stderr), secrets))
    return [{"page": page, "bytes": mask_secrets(hex_bytes, secrets)}
            for page, hex_bytes in parse_dry_run(stdout)]


def apply_to(module, tool, folder, profile_path, secrets_args, pending, params):
    args = [tool, "apply", profile_path, "--json", "--jobs", str(params["jobs"]),
            "--printer-timeout", str(params["printer_timeout"])]
    if len(pending) == 1:
        args = [tool, "--link", pending[0]["link"]] + args[1:]
    else:
        args += ["--targets", folder.write("targets", "".join(p["link"] + "\n" for p in pending))]
    rc, stdout, stderr = module.run_command(args + secrets_args, data="")
    if not stdout.strip():
        raise ToolError(tool_message(rc, stdout, stderr))
    summary = parse_json(stdout, "apply")
    by_link = dict((p["link"], p) for p in pending)
    reports = []
    for result in summary.get("printers", []):
        printer = by_link.get(result.get("link")) or by_link.get(result.get("printer"))
        if printer is None and len(pending) == 1:
            printer = pending[0]
        if printer is None:
            raise ToolError("apply reported a printer it was not given: %r" % result.get("printer"))
        reports.append((printer, result))
    return reports


def run(module):
    params = module.params
    tool = tool_command(module, params["executable"])
    record = AppliedRecord(params["record"])
    record.load()
    secrets = [params["wifi_key"], params["pin"]]
    with PrivateFolder() as folder:
        if params["profile_content"] is not None:
            profile_path = folder.write("profile.kprofile", params["profile_content"])
        else:
            profile_path = params["profile"]
        try:
            with open(profile_path, "rb") as handle:
                profile = handle.read(1024 * 1024 + 1)
        except (IOError, OSError) as error:
            raise ToolError("cannot read the profile %s: %s" % (profile_path, error.strerror))
        secrets_args = secret_options(folder, params)
        # The dry run checks the whole profile and the secrets before any
        # printer is chosen or reached: a refused profile reaches none.
        commands = dry_run(module, tool, profile_path, secrets_args, secrets)
        digest = record.digest(profile, secrets)
        printers = chosen_printers(module, tool, params)
        pending = [p for p in printers if params["force"] or not record.holds(p["mac"] or p["link"], digest)]
        rows = dict((p["link"], {"printer": p["printer"], "link": p["link"], "mac": p["mac"], "changed": False,
                                 "ok": True, "pages_taken": [], "failed_page": None, "message": None})
                    for p in printers)
        result = {"changed": bool(pending), "pages": [c["page"] for c in commands]}
        if module.check_mode or not pending:
            for printer in pending:
                rows[printer["link"]]["changed"] = True
            result["printers"] = [rows[p["link"]] for p in printers]
            if module.check_mode:
                result["commands"] = commands
            return result
        failures = []
        for printer, report in apply_to(module, tool, folder, profile_path, secrets_args, pending, params):
            row = rows[printer["link"]]
            row.update({"ok": bool(report.get("ok")), "pages_taken": list(report.get("pagesTaken") or []),
                        "failed_page": report.get("failedPage"), "message": report.get("message")})
            row["changed"] = bool(row["pages_taken"])
            if row["ok"]:
                record.remember(printer["mac"] or printer["link"], digest)
            else:
                failures.append("%s: %s" % (printer["printer"], mask_secrets(row["message"] or "failed", secrets)))
        record.save()
    result["printers"] = [rows[p["link"]] for p in printers]
    result["changed"] = any(row["changed"] for row in result["printers"])
    if failures:
        result["msg"] = "%d of %d printers did not confirm the profile: %s" % (
            len(failures), len(pending), "; ".join(failures))
        result["failed"] = True
    return result


def main():
    argument_spec = dict(PRINTER_CHOICE_SPEC)
    argument_spec.update(
        profile=dict(type="path"),
        profile_content=dict(type="str"),
        printer_port=dict(type="int", default=9100),
        wifi_key=dict(type="str", no_log=True),
        pin=dict(type="str", no_log=True),
        jobs=dict(type="int", default=16),
        printer_timeout=dict(type="float", default=30),
        force=dict(type="bool", default=False),
        record=dict(type="path", default="/var/lib/kelvad-printer/applied-profiles.json"),
    )
    module = AnsibleModule(
        argument_spec=argument_spec,
        mutually_exclusive=[("profile", "profile_content"), ("link", "targets")],
        required_one_of=[("profile", "profile_content")],
        supports_check_mode=True,
    )
    run_module(module, run)


if __name__ == "__main__":
    main()
