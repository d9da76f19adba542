# Sourced by the collection's playbook tests (after setting bin and
# source_dir): skips without ansible-playbook (fails in CI), makes a scratch
# folder where ansible-core finds the collection from this tree and keeps
# its own files, and starts virtual printers on loopback, every one stopped
# on the way out.

if ! command -v ansible-playbook >/dev/null 2>&1; then
  echo "SKIP: ansible-playbook is missing (package ansible-core)"
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi

work="$(mktemp -d)"
# The printers' process ids, in a file: start_printer runs in the subshell of
# a command substitution, whose variables the script never sees.
cleanup() {
  local pid
  if [ -f "$work/pids" ]; then
    while read -r pid; do kill "$pid" 2>/dev/null || true; done <"$work/pids"
  fi
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/collections/ansible_collections/kelvad"
ln -s "$source_dir/ansible" "$work/collections/ansible_collections/kelvad/printers"
export ANSIBLE_COLLECTIONS_PATH="$work/collections" ANSIBLE_HOME="$work/ansible-home"
export ANSIBLE_LOCAL_TEMP="$work/ansible-tmp" ANSIBLE_STDOUT_CALLBACK=ansible.builtin.json ANSIBLE_NOCOLOR=1
export ANSIBLE_PYTHON_INTERPRETER=auto_silent ANSIBLE_LOCALHOST_WARNING=false ANSIBLE_INVENTORY_UNPARSED_WARNING=false
export PYTHONPYCACHEPREFIX="$work/pycache"

# Starts a virtual printer NAME on a free loopback port with the options that
# follow, recording what it receives in $work/NAME.rec; prints its link.
start_printer() {
  local name="$1"
  shift
  "$bin/kelvad-printer-sim" --bind 127.0.0.1 --port 0 --no-search --record "$work/$name.rec" "$@" \
    >"$work/$name.out" 2>&1 &
  echo "$!" >>"$work/pids"
  local port=""
  for _ in $(seq 1 100); do
    port="$(sed -n 's/^TCP: listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/$name.out")"
    [ -n "$port" ] && break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "FAIL: virtual printer $name did not start"; cat "$work/$name.out"; exit 1; }
  : >>"$work/$name.rec"
  echo "tcp://127.0.0.1:$port"
}
