#!/usr/bin/env bash
# The collection's printer_status module, run by ansible-playbook (local
# connection) against virtual printers on loopback: a store whose printers all
# print passes, one with a printer out of paper fails with that printer named,
# paper near its end fails only with fail_on=attention_soon, and a printer
# that cannot be reached fails the host.
# Usage: printer_status_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin="$1"
source_dir="$2"

# shellcheck source=tests/ansible/playbook_bench.sh
source "$(dirname "$0")/playbook_bench.sh"

ready="$(start_printer ready)"
near="$(start_printer near --paper-near-end)"
out="$(start_printer out --paper-out)"
closed_port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
gone="tcp://127.0.0.1:$closed_port"

# One play, one task per case; each registers its result and goes on.
cat >"$work/play.yml" <<EOF
- hosts: localhost
  connection: local
  gather_facts: false
  tasks:
    - name: ready and near end, default fail_on
      kelvad.printers.printer_status: {targets: ["$ready", "$near"], executable: "$bin/kelvad-printer", wait: 1}
      ignore_errors: true
    - name: near end fails with attention_soon
      kelvad.printers.printer_status:
        {targets: ["$ready", "$near"], fail_on: attention_soon, executable: "$bin/kelvad-printer", wait: 1}
      ignore_errors: true
    - name: out of paper fails the store
      kelvad.printers.printer_status: {targets: ["$ready", "$out"], executable: "$bin/kelvad-printer", wait: 1}
      ignore_errors: true
    - name: an unreachable printer fails the store
      kelvad.printers.printer_status: {link: "$gone", executable: "$bin/kelvad-printer", wait: 1}
      ignore_errors: true
    - name: never only reports
      kelvad.printers.printer_status: {link: "$out", fail_on: never, executable: "$bin/kelvad-printer", wait: 1}
EOF
ansible-playbook -i localhost, "$work/play.yml" >"$work/play.json" 2>"$work/play.err" || true

python3 - "$work/play.json" "$ready" "$near" "$out" "$gone" <<'EOF'
import json, sys
play = json.load(open(sys.argv[1]))
ready, near, out, gone = sys.argv[2:]
tasks = [t["hosts"]["localhost"] for t in play["plays"][0]["tasks"]]
problems = []

def check(what, condition):
    print(("ok: " if condition else "FAIL: ") + what)
    if not condition:
        problems.append(what)

states = lambda r: [p["state"] for p in r.get("printers", [])]
check("ready and near end pass by default", not tasks[0].get("failed") and states(tasks[0]) == ["ready", "attention_soon"])
check("near end fails with attention_soon",
      tasks[1].get("failed") is True and near in tasks[1]["msg"] and ready not in tasks[1]["msg"])
check("out of paper fails the store, naming that printer and why",
      tasks[2].get("failed") is True and out in tasks[2]["msg"] and "paper end" in tasks[2]["msg"])
check("the printer out of paper reports its conditions",
      [p["conditions"]["paper_end"] for p in tasks[2]["printers"]] == [False, True])
check("an unreachable printer fails the store with the reason",
      tasks[3].get("failed") is True and gone in tasks[3]["msg"] and "refused" in tasks[3]["msg"])
check("never only reports", not tasks[4].get("failed") and states(tasks[4]) == ["cannot_print"])
check("nothing changed", not any(t.get("changed") for t in tasks))
if problems:
    print(json.dumps(tasks, indent=1)[:4000])
    sys.exit(1)
print("PASS")
EOF
