#!/usr/bin/env bash
# The built manual pages: each renders without a groff warning, holds every
# option its program's --help names (and, for kelvad-printer, a section for
# every command), and is installed as gzip -9n output of the same page.
#   man_pages_test.sh MAN_DIR BIN_DIR
set -uo pipefail
man_dir=$1
bin_dir=$2
source "$(dirname "$0")/prerequisite.sh"
require_tool groff groff-base
require_tool man man-db

export LC_ALL=C.UTF-8 LANGUAGE=
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for program in kelvad-printer kelvad-printer-sim kelvad-printer-tool; do
  page="$man_dir/$program.1"
  [ -f "$page" ] || { fail "$page was not generated"; continue; }

  warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$program.1: groff warns: $warnings"
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$program.1: man warns: $warnings"
  # Without a UTF-8 locale too (the code page names hold characters beyond ASCII).
  warnings=$(groff -man -Tascii -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "$program.1: groff -Tascii warns: $warnings"
  warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$program.1: man warns in the C locale: $warnings"
  LC_ALL=C grep -q '[^[:print:][:space:]]' "$page" && fail "$program.1 holds bytes outside ASCII"

  rendered=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
  for section in NAME SYNOPSIS DESCRIPTION "SEE ALSO"; do
    grep -q "^$section" <<<"$rendered" || fail "$program.1 has no $section section"
  done
  # Every usage line of the help is in the synopsis, none in the description.
  synopsis=$(sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' <<<"$rendered")
  description=$(sed -n '/^DESCRIPTION/,/^[A-Z]/{/^DESCRIPTION/!p}' <<<"$rendered")
  while IFS= read -r usage; do
    grep -qF -- "$usage" <<<"$synopsis" || fail "$program.1's synopsis lacks '$usage'"
    grep -qF -- "$usage" <<<"$description" && fail "$program.1's description holds the usage '$usage'"
  done < <("$bin_dir/$program" --help | sed -n -E 's/^(Usage|  or): +//p')
  # A page built from an older program would lack what its help says now.
  for option in $("$bin_dir/$program" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -q -- "$option" <<<"$rendered" || fail "$program.1 does not mention $option"
  done

  # gzip -9n: no file name (flag bit 3) and no time stamp (bytes 4 to 7).
  header=$(od -An -tx1 -N8 "$page.gz" | tr -d ' \n')
  [ "${header:0:6}" = "1f8b08" ] || fail "$program.1.gz is not gzip output ($header)"
  [ "${header:6:2}" = "00" ] || fail "$program.1.gz carries a name or comment (flags ${header:6:2})"
  [ "${header:8:8}" = "00000000" ] || fail "$program.1.gz carries a time stamp (${header:8:8})"
  cmp -s <(gzip -dc "$page.gz") "$page" || fail "$program.1.gz is not $program.1"
done

# Every command of the main help has its own help in kelvad-printer's page.
rendered=$(MANWIDTH=200 man -l "$man_dir/kelvad-printer.1" 2>/dev/null)
commands=$("$bin_dir/kelvad-printer" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z0-9]\+\( [a-z0-9][a-z0-9-]*\)\?\)  .*/\1/p')
[ -n "$commands" ] || fail "no commands found in kelvad-printer --help"
while IFS= read -r command; do
  [ -n "$command" ] || continue
  grep -qx "   kelvad-printer $command" <<<"$rendered" || fail "kelvad-printer.1 has no section for '$command'"
done <<<"$commands"

if [ $failures -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "the three manual pages are generated, current and render cleanly"
