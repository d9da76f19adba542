#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 (bookworm) and checks it
# as a user would meet it, then removes it and checks that nothing is left.
#
#   sudo scripts/deb_chroot_test.sh [PACKAGE.deb]
#
# Without a package it builds one with scripts/package.sh. Needs root
# (debootstrap, chroot, mount, unshare) and the Debian mirror this machine's apt
# uses (or KELVAD_DEBIAN_MIRROR). The bootstrapped system is kept in
# build-chroot/bookworm and copied afresh for every run; remove that folder to
# bootstrap again. The programs run in a network namespace of their own, so
# nothing they do reaches this machine's network.
#
# First in the untouched copy: apt-get installs the package with everything it
# pulls in, every dependency is installed, no program or Qt platform plugin
# misses a library, the three programs answer --version and --help, the window
# starts on the offscreen platform, the catalogs are found, the udev rule is
# in place; then apt-get remove, after which no file of the package (dpkg -L)
# remains but for folders that a dependency shares, and dpkg no longer lists
# it. Then, with man-db and xvfb added and the package installed again:
# man -w finds the three pages and the desktop entry's Exec starts the window
# on an X server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
started=$(date +%s)

if [ "$(id -u)" -ne 0 ]; then
  echo "deb_chroot_test.sh needs root (debootstrap, chroot, mount)" >&2
  exit 1
fi
source "$root/scripts/deps.sh"
kelvad_install_packages "${KELVAD_CHROOT_PACKAGES[@]}"

deb="${1:-}"
if [ -z "$deb" ]; then
  "$root/scripts/package.sh"
  deb="$(ls "$root"/build-deb/kelvad-printer-tool_*.deb)"
fi
deb="$(realpath "$deb")"
package=kelvad-printer-tool

# The Debian entries of this machine's apt sources (one-line and deb822
# forms), for bookworm and its updates and security suites.
debian_sources() {
  local file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk '$1 == "deb" {
           i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
           if ($(i + 1) ~ /^bookworm(-updates|-security)?$/) print "deb", $i, $(i + 1), "main"
         }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         {
           types = uris = suites = ""
           for (n = 1; n <= NF; n++) {
             if ($n ~ /^Types:/) types = substr($n, 7)
             else if ($n ~ /^URIs:/) uris = substr($n, 6)
             else if ($n ~ /^Suites:/) suites = substr($n, 8)
           }
           if (types !~ /(^| )deb( |$)/) next
           nu = split(uris, u, " "); ns = split(suites, s, " ")
           for (a = 1; a <= nu; a++) for (b = 1; b <= ns; b++)
             if (s[b] ~ /^bookworm(-updates|-security)?$/) print "deb", u[a], s[b], "main"
         }' "$file"
  done
}
sources="$(debian_sources | sort -u)"
mirror="${KELVAD_DEBIAN_MIRROR:-$(printf '%s\n' "$sources" | awk '$3 == "bookworm" { print $2; exit }')}"
if [ -z "$mirror" ]; then
  echo "No Debian bookworm mirror in /etc/apt/sources.list*; set KELVAD_DEBIAN_MIRROR" >&2
  exit 1
fi
[ -n "$sources" ] || sources="deb $mirror bookworm main"
if [ -n "${KELVAD_DEBIAN_MIRROR:-}" ]; then
  sources="deb $mirror bookworm main"
fi

cache="$root/build-chroot"
base="$cache/bookworm"
work="$cache/work"
mkdir -p "$cache"
if [ ! -x "$base/usr/bin/apt-get" ]; then
  echo "== Bootstrapping Debian 12 from $mirror into $base"
  rm -rf "$base.partial"
  debootstrap --variant=minbase bookworm "$base.partial" "$mirror"
  mv "$base.partial" "$base"
fi

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" || true
  done
  mounted=()
}
remove_work() {
  # Never delete through a mount that is still there.
  if findmnt -rn -o TARGET | grep -q "^$work\(/\|$\)"; then
    echo "Still mounted under $work; not removing it" >&2
    return 1
  fi
  rm -rf "$work"
}
trap 'unmount_all; remove_work' EXIT

echo "== A fresh copy of the bootstrapped system in $work"
remove_work
cp -a "$base" "$work"
mount -t proc proc "$work/proc" && mounted+=("$work/proc")
mount -t sysfs -o ro sysfs "$work/sys" && mounted+=("$work/sys")
# A /dev of its own rather than this machine's: nothing mounted inside it can
# reach the real one.
mount -t tmpfs -o mode=0755,nosuid devtmp "$work/dev" && mounted+=("$work/dev")
for node in "null c 1 3" "zero c 1 5" "full c 1 7" "random c 1 8" "urandom c 1 9" "tty c 5 0"; do
  set -- $node
  mknod -m 0666 "$work/dev/$1" "$2" "$3" "$4"
done
mkdir "$work/dev/pts" "$work/dev/shm"
mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$work/dev/pts" && mounted+=("$work/dev/pts")
ln -s pts/ptmx "$work/dev/ptmx"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$work/dev/shm" && mounted+=("$work/dev/shm")
cp -L /etc/resolv.conf "$work/etc/resolv.conf"
printf '%s\n' "$sources" >"$work/etc/apt/sources.list"
printf '#!/bin/sh\nexit 101\n' >"$work/usr/sbin/policy-rc.d"
chmod 0755 "$work/usr/sbin/policy-rc.d"
cp "$deb" "$work/tmp/"
deb_inside="/tmp/$(basename "$deb")"

in_chroot() {
  chroot "$work" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"
}
# The programs run without a network: a namespace with only its loopback.
run_isolated() {
  unshare --net chroot "$work" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LC_ALL=C.UTF-8 "$@"
}
failures=0
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok    $what"
  else
    echo "FAIL  $what"
    failures=$((failures + 1))
  fi
}

in_chroot apt-get update -qq
(cd "$work" && find . -xdev | sort) >"$cache/before-install.txt"
packages_before=$(in_chroot dpkg-query -W -f='${Package}\n' | sort)

echo "== apt-get install $deb_inside"
in_chroot apt-get install -y -q "$deb_inside"
packages_after=$(in_chroot dpkg-query -W -f='${Package}\n' | sort)
echo "apt-get brought in $(comm -13 <(echo "$packages_before") <(echo "$packages_after") | wc -l) packages"

installed() {
  [ "$(in_chroot dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null)" = "ii " ]
}
every_relation_installed() {
  # Each Depends and Recommends entry (of alternatives, any one) is installed.
  local relations entry alternative ok=0
  relations=$(in_chroot dpkg-query -W -f='${Depends}, ${Recommends}' "$package")
  while IFS= read -r entry; do
    entry=$(echo "$entry" | sed 's/([^)]*)//g; s/:any//g; s/ //g')
    [ -n "$entry" ] || continue
    local found=no
    for alternative in ${entry//|/ }; do
      if installed "$alternative"; then found=yes; fi
    done
    if [ $found = no ]; then
      echo "      not installed: $entry"
      ok=1
    fi
  done < <(echo "$relations" | tr ',' '\n')
  return $ok
}
no_missing_libraries() {
  local file missing
  for file in /usr/lib/kelvad-printer-tool/kelvad-printer /usr/lib/kelvad-printer-tool/kelvad-printer-sim \
    /usr/lib/kelvad-printer-tool/kelvad-printer-tool \
    "$(in_chroot sh -c 'ls /usr/lib/*/qt6/plugins/platforms/libqxcb.so')" \
    "$(in_chroot sh -c 'ls /usr/lib/*/qt6/plugins/platforms/libqoffscreen.so')"; do
    missing=$(in_chroot ldd "$file" | grep 'not found' || true)
    if [ -n "$missing" ]; then
      echo "      $file: $missing"
      return 1
    fi
  done
}
prints() {
  local expected=$1
  shift
  local output
  output=$("$@" 2>&1) || { echo "      $*: exit $?: $output"; return 1; }
  grep -q -- "$expected" <<<"$output" || { echo "      $*: printed '$output'"; return 1; }
}
# The window is up when it is still running after a few seconds.
window_stays_up() {
  local status=0
  "$@" >"$cache/window.log" 2>&1 || status=$?
  if [ $status -ne 124 ]; then
    echo "      $*: ended with $status before the time-out:"
    sed 's/^/      /' "$cache/window.log"
    return 1
  fi
}
catalog_found() {
  # A send that fails (no network in the namespace) prints the catalog's text.
  local english german
  english=$(run_isolated kelvad-printer --link tcp://127.0.0.1:9 selftest 2>&1 || true)
  german=$(run_isolated env LANGUAGE=de kelvad-printer --link tcp://127.0.0.1:9 selftest 2>&1 || true)
  if [ -z "$english" ] || [ "$english" = "$german" ]; then
    echo "      English: $english"
    echo "      LANGUAGE=de: $german"
    return 1
  fi
}
desktop_exec() {
  sed -n 's/^Exec=//p' "$work/usr/share/applications/$package.desktop" | head -n 1 | sed 's/ *%[fFuUik]//g'
}

echo "== Checks of the installed package"
check "the package is installed" installed "$package"
check "apt-get check" in_chroot apt-get check -q
check "every dependency and recommendation is installed" every_relation_installed
check "no program or platform plugin misses a library" no_missing_libraries
check "kelvad-printer --version" prints "kelvad-printer " run_isolated kelvad-printer --version
check "kelvad-printer-sim --help" prints "Usage: kelvad-printer-sim" run_isolated kelvad-printer-sim --help
check "kelvad-printer-tool --help" prints "Usage: kelvad-printer-tool" run_isolated kelvad-printer-tool --help
check "the window starts (offscreen)" window_stays_up \
  run_isolated env QT_QPA_PLATFORM=offscreen timeout 4 kelvad-printer-tool
check "the German catalog is found" catalog_found
check "the udev rule is in /usr/lib/udev/rules.d" \
  cmp "$work/usr/lib/udev/rules.d/60-kelvad-printer.rules" "$root/resources/60-kelvad-printer.rules"
check "the desktop entry's Exec is the window program" test "$(desktop_exec)" = "$package"

echo "== apt-get remove"
in_chroot dpkg -L "$package" >"$cache/package-files.txt"
in_chroot apt-get remove -y -q "$package"
leftovers() {
  local path found=0
  while IFS= read -r path; do
    [ "$path" = "/." ] && continue
    [ -e "$work$path" ] || [ -L "$work$path" ] || continue
    # Folders that a dependency shares (the icon theme's) stay with it.
    grep -qxF ".$path" "$cache/before-install.txt" && continue
    in_chroot dpkg-query -S "$path" >/dev/null 2>&1 && continue
    echo "      left behind: $path"
    found=1
  done <"$cache/package-files.txt"
  return $found
}
forgotten() {
  local status
  status=$(in_chroot dpkg-query -W -f='${db:Status-Abbrev}' "$package" 2>/dev/null || true)
  [ -z "$status" ] || [ "$status" = "un " ] || { echo "      dpkg still lists it: '$status'"; return 1; }
}
check "no file of the package remains" leftovers
check "dpkg no longer lists the package" forgotten

echo "== With man-db and an X server, installed again"
in_chroot apt-get install -y -q --no-install-recommends man-db xvfb xauth >/dev/null
in_chroot apt-get install -y -q "$deb_inside" >/dev/null
for page in kelvad-printer kelvad-printer-sim kelvad-printer-tool; do
  check "man -w $page" prints "/usr/share/man/man1/$page.1.gz" in_chroot man -w "$page"
done
check "the desktop entry's Exec starts the window (X server)" window_stays_up \
  run_isolated xvfb-run -a timeout 4 $(desktop_exec)
in_chroot apt-get remove -y -q "$package" >/dev/null

elapsed=$(($(date +%s) - started))
if [ $failures -ne 0 ]; then
  echo "deb_chroot_test: $failures checks failed (${elapsed} s)"
  exit 1
fi
echo "deb_chroot_test: every check passed (${elapsed} s)"
