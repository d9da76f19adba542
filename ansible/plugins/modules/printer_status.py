#!/usr/bin/python
# -*- coding: utf-8 -*-
# Copyright 2026 Kelvad Printer Tool maintainers. All rights reserved.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r"""
---
module: printer_status
short_description: Read receipt printers' status
version_added: "1.1.0"
description:
  - Asks the printers of one store for their status (offline, cover open, paper end, paper near end,
    errors) by running C(kelvad-printer status --json) on the managed host, and fails the host when a
    printer's state is as bad as O(fail_on) or worse.
  - Nothing but the printers' real-time status requests is sent; the task never changes anything.
options:
  link:
    description: One printer, as C(kelvad-printer --link) takes it.
    type: str
  targets:
    description: Several printers, one link each; asked one after the other.
    type: list
    elements: str
  discover:
    description:
      - Every printer that answers the network search of the managed host, asked at its raw port. The
        search's addresses and ports follow the tool's C(KELVAD_DISCOVERY_*) variables.
    type: bool
    default: false
  discover_timeout:
    description: How long the search waits for replies, in seconds.
    type: float
    default: 2
  local_address:
    description: The local address the search request leaves from.
    type: str
  wait:
    description: How long a printer has to answer, in seconds.
    type: float
    default: 2
  fail_on:
    description:
      - The state that fails the host. V(cannot_print) (offline, cover open, paper end, an error);
        V(attention_soon) also fails for paper near its end; V(unreachable) fails only for printers that
        could not be asked or gave no status answer; V(never) only reports.
      - Printers that could not be asked or did not answer fail the host for every choice but V(never).
    type: str
    choices: [cannot_print, attention_soon, unreachable, never]
    default: cannot_print
  executable:
    description: The command-line tool on the managed host.
    type: path
    default: kelvad-printer
requirements:
  - kelvad-printer (package kelvad-printer-tool) on the managed host
author:
  - Kelvad Printer Tool maintainers (@kelvad)
"""

EXAMPLES = r"""
- name: Fail the store whose printers cannot print
  kelvad.printers.printer_status:
    discover: true

- name: Report paper running out too
  kelvad.printers.printer_status:
    targets: [tcp://192.168.1.50, serial:/dev/ttyUSB0]
    fail_on: attention_soon
  register: printers
"""

RETURN = r"""
printers:
  description: Every printer asked, as C(kelvad-printer status --json) reports it.
  returned: always
  type: list
  elements: dict
  contains:
    printer:
      description: The printer's address or link.
      type: str
    link:
      description: The link it was asked over.
      type: str
    mac:
      description: Its MAC address when the search found it, else null.
      type: str
    state:
      description: One of ready, attention_soon, cannot_print, no_answer, failed.
      type: str
    conditions:
      description: Each condition (offline, cover_open, paper_end, paper_near_end, ...) with true or false;
        null without an answer.
      type: dict
    message:
      description: Why there is no status, or null.
      type: str
  sample:
    - printer: 192.168.1.50
      link: tcp://192.168.1.50:9100
      mac: "00:1A:FF:01:02:03"
      state: attention_soon
      conditions: {offline: false, cover_open: false, paper_end: false, paper_near_end: true}
      message: null
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.kelvad.printers.plugins.module_utils.kelvad_printer import (
    PRINTER_CHOICE_SPEC, ToolError, parse_json, run_module, tool_command, tool_message)

# The tool's exit statuses: 0 ready, 1 not asked or no answer, 3 attention soon, 4 cannot print.
STATUS_EXITS = (0, 1, 3, 4)
FAILING_STATES = {
    "cannot_print": ("cannot_print", "no_answer", "failed"),
    "attention_soon": ("cannot_print", "attention_soon", "no_answer", "failed"),
    "unreachable": ("no_answer", "failed"),
    "never": (),
}


def ask(module, args):
    """The tool's JSON rows, or (None, why) when its one link could not be used."""
    rc, stdout, stderr = module.run_command(args)
    if rc == 1 and not stdout.strip():
        return None, tool_message(rc, stdout, stderr)
    if rc not in STATUS_EXITS:
        raise ToolError(tool_message(rc, stdout, stderr))
    return parse_json(stdout, "status"), None


def run(module):
    params = module.params
    tool = tool_command(module, params["executable"])
    common = ["status", "--json", "--wait", str(params["wait"])]
    printers = []
    if params["discover"]:
        args = [tool] + common + ["--discover", "--timeout", str(params["discover_timeout"])]
        if params["local_address"]:
            args += ["--local", params["local_address"]]
        found, failure = ask(module, args)
        if failure:
            raise ToolError(failure)
        printers = found
    else:
        for link in [params["link"]] if params["link"] else params["targets"]:
            found, failure = ask(module, [tool, "--link", link] + common)
            if failure:
                printers.append({"printer": link, "link": link, "mac": None, "state": "failed",
                                 "conditions": None, "message": failure})
            else:
                printers.extend(found)
    failing = [p for p in printers if p.get("state") in FAILING_STATES[params["fail_on"]]]
    result = {"changed": False, "printers": printers}
    if failing:
        result["failed"] = True
        result["msg"] = "%d of %d printers: %s" % (len(failing), len(printers), "; ".join(
            "%s: %s" % (p.get("printer"), describe(p)) for p in failing))
    return result


def describe(printer):
    if printer.get("message"):
        return printer["message"]
    on = [name.replace("_", " ") for name, value in sorted((printer.get("conditions") or {}).items()) if value]
    return ", ".join(on) or printer.get("state", "")


def main():
    argument_spec = dict(PRINTER_CHOICE_SPEC)
    argument_spec.update(
        wait=dict(type="float", default=2),
        fail_on=dict(type="str", default="cannot_print",
                     choices=["cannot_print", "attention_soon", "unreachable", "never"]),
    )
    module = AnsibleModule(
        argument_spec=argument_spec,
        mutually_exclusive=[("link", "targets")],
        supports_check_mode=True,
    )
    run_module(module, run)


if __name__ == "__main__":
    main()
