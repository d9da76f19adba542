#!/usr/bin/env bash
# The collection's apply_profile module, run by ansible-playbook (local
# connection) against virtual printers on loopback: the first run gives every
# printer the profile's exact bytes, a second run changes nothing, check mode
# sends nothing and shows the bytes without the Wi-Fi key, and a printer that
# resets fails the host with its reason.
# Usage: apply_profile_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin="$1"
source_dir="$2"

# shellcheck source=tests/ansible/playbook_bench.sh
source "$(dirname "$0")/playbook_bench.sh"

cat >"$work/shop.kprofile" <<'EOF'
[base]
code-page = CHINESE
buzzer = on

[wifi]
ssid = "Shop"
mode = STA
security = WPA-PSK/WPA2-PSK
wpa-type = WPA-PSK
encryption = AES

[heat-time]
heat-time = 450
EOF
secret="Vault-Kept-Key-42"
printf '%s\n' "$secret" >"$work/wifi.key"

a="$(start_printer a)"
b="$(start_printer b)"
c="$(start_printer c)"

# What each printer must hold: the pages' bytes in the order the tool sends them.
"$bin/kelvad-printer" --dry-run apply "$work/shop.kprofile" --key-file "$work/wifi.key" \
  | sed 's/^[^:]*: //' | tr -d ' \n' | xxd -r -p >"$work/expected.bin"
[ -s "$work/expected.bin" ] || { echo "FAIL: the dry run printed no bytes"; exit 1; }

# Runs the module once; the JSON callback's host result lands in $work/result.json.
# PRINTERS is the task's choice of printers as YAML flow mapping entries.
run_module() {
  local printers="$1" profile="$2"
  shift 2
  cat >"$work/play.yml" <<EOF
- hosts: localhost
  connection: local
  gather_facts: false
  tasks:
    - name: Give the store's printers the profile
      environment: {$discovery_environment}
      kelvad.printers.apply_profile:
        profile: "$profile"
        $printers
        wifi_key: "{{ wifi_key }}"
        record: "$work/record/applied.json"
        executable: "$bin/kelvad-printer"
        printer_timeout: 5
EOF
  ansible-playbook -i localhost, "$work/play.yml" -e "wifi_key=$secret" "$@" >"$work/play.json" 2>"$work/play.err" || true
  python3 - "$work/play.json" >"$work/result.json" <<'EOF'
import json, sys
play = json.load(open(sys.argv[1]))
print(json.dumps(play["plays"][0]["tasks"][0]["hosts"]["localhost"]))
EOF
  if grep -q -e "$secret" -e "$(printf '%s' "$secret" | xxd -p -u | sed 's/../& /g; s/ $//')" \
       "$work/play.json" "$work/play.err"; then
    echo "FAIL: the Wi-Fi key is in the playbook's output"
    exit 1
  fi
}

# Reads one value of the last result: field FIELD (python expression on r).
result() {
  python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$work/result.json" "$1"
}

expect() {
  local what="$1" expression="$2" wanted="$3" got
  got="$(result "$expression")"
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: $what: $expression is '$got', expected '$wanted'"
    cat "$work/result.json"
    cat "$work/play.err"
    exit 1
  fi
  echo "ok: $what"
}

holds_profile() {
  for name in "$@"; do
    cmp -s "$work/$name.rec" "$work/expected.bin" || {
      echo "FAIL: printer $name does not hold the profile's bytes exactly"
      xxd "$work/$name.rec" | head
      exit 1
    }
  done
}

three="targets: [\"$a\", \"$b\", \"$c\"]"
discovery_environment=""

run_module "$three" "$work/shop.kprofile"
expect "first run" "r.get('failed', False)" "False"
expect "first run changes" "r['changed']" "True"
expect "first run, every printer" "[p['changed'] and p['ok'] for p in r['printers']]" "[True, True, True]"
expect "first run, pages" "r['pages']" "['base', 'heat-time', 'wifi']"
holds_profile a b c

run_module "$three" "$work/shop.kprofile"
expect "second run changes nothing" "r['changed']" "False"
expect "second run, no printer" "[p['changed'] for p in r['printers']]" "[False, False, False]"
holds_profile a b c

sed 's/heat-time = 450/heat-time = 500/' "$work/shop.kprofile" >"$work/shop2.kprofile"
run_module "$three" "$work/shop2.kprofile" --check
expect "check mode would change" "r['changed']" "True"
expect "check mode, heat time bytes" "[c['bytes'] for c in r['commands'] if c['page'] == 'heat-time']" \
  "['1F 68 01 F4 01 1F 68 00 F4 01']"
expect "check mode hides the key" \
  "[c['bytes'].count('**') for c in r['commands'] if c['page'] == 'wifi']" "[${#secret}]"
holds_profile a b c

d="$(start_printer d --reset-after 5)"
run_module "targets: [\"$a\", \"$d\"]" "$work/shop.kprofile"
expect "a printer that resets fails the host" "r.get('failed', False)" "True"
expect "the failure names the printer" "'$d' in r['msg']" "True"
expect "the printer that held the profile is left alone" "[p['changed'] for p in r['printers']]" "[False, False]"
holds_profile a

run_module "targets: [\"$a\", \"$d\"]" "$work/shop.kprofile" >/dev/null
expect "the resetting printer is tried again" "r.get('failed', False)" "True"

run_module "link: \"$a\"" "$work/shop.kprofile"
expect "one link, already confirmed" "r['changed']" "False"

# Every printer the search finds, remembered by MAC: two virtual printers on
# addresses of their own share one raw port and take the search broadcast
# on loopback.
free_port() {
  python3 -c 'import socket,sys; s=socket.socket(socket.AF_INET, getattr(socket, sys.argv[1])); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])' "$1"
}
search_port="$(free_port SOCK_DGRAM)"
reply_port="$(free_port SOCK_DGRAM)"
raw_port="$(free_port SOCK_STREAM)"
for i in 1 2; do
  "$bin/kelvad-printer-sim" --bind "127.0.2.$i" --port "$raw_port" --search-bind 127.255.255.255 \
    --search-port "$search_port" --reply-port "$reply_port" --mac "02:00:00:00:00:0$i" \
    --record "$work/found$i.rec" >"$work/found$i.out" 2>&1 &
  echo "$!" >>"$work/pids"
  for _ in $(seq 1 100); do grep -q "answering on UDP" "$work/found$i.out" && break; sleep 0.1; done
  : >>"$work/found$i.rec"
done
discovery_environment="KELVAD_DISCOVERY_DESTINATION: \"127.255.255.255:$search_port\", KELVAD_DISCOVERY_SOURCE_PORT: \"0\", KELVAD_DISCOVERY_REPLY: \"127.0.0.1:$reply_port\""
found="discover: true
        discover_timeout: 1
        local_address: 127.0.0.1
        printer_port: $raw_port"
run_module "$found" "$work/shop.kprofile"
expect "the search's printers" "sorted((p['printer'], p['mac'], p['changed'], p['ok']) for p in r['printers'])" \
  "[('127.0.2.1', '02:00:00:00:00:01', True, True), ('127.0.2.2', '02:00:00:00:00:02', True, True)]"
holds_profile found1 found2
run_module "$found" "$work/shop.kprofile"
expect "found again by MAC, nothing to send" "r['changed']" "False"
holds_profile found1 found2
echo "PASS"
