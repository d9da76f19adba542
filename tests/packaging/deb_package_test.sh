#!/usr/bin/env bash
# The Debian package built from this build folder with cpack: lintian finds no
# error, the desktop entry validates, every file is where Debian and udev look
# for it with its owner and mode, the programs are stripped and carry no
# rpath, and the control fields are those the package promises.
#   deb_package_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build_dir=$1
source_dir=$2
source "$(dirname "$0")/prerequisite.sh"
require_tool cpack cmake
require_tool dpkg-deb dpkg
require_tool dpkg-shlibdeps dpkg-dev
require_tool file file
require_tool lintian lintian
require_tool desktop-file-validate desktop-file-utils
require_tool appstreamcli appstream
require_tool readelf binutils

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

(cd "$build_dir" && cpack -G DEB -B "$scratch/out") >"$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
}
deb=$(ls "$scratch"/out/kelvad-printer-tool_*.deb 2>/dev/null)
[ -n "$deb" ] || { echo "FAIL: cpack wrote no kelvad-printer-tool_*.deb"; exit 1; }

lintian --fail-on error --display-info "$deb" >"$scratch/lintian.log" 2>&1 ||
  fail "lintian reports errors: $(grep '^E:' "$scratch/lintian.log")"
cat "$scratch/lintian.log"

# Mode, owner and path of what matters, as dpkg-deb lists them.
listing=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6, $7, $8 }')
while IFS='|' read -r mode path target; do
  line=$(grep -E "^$mode root/root \\.$path( |$)" <<<"$listing")
  [ -n "$line" ] || { fail "no $mode root/root .$path in the package"; continue; }
  if [ -n "$target" ]; then
    [ "${line##* }" = "$target" ] || fail ".$path links to ${line##* }, not $target"
  fi
done <<'TABLE'
lrwxrwxrwx|/usr/bin/kelvad-printer|../lib/kelvad-printer-tool/kelvad-printer
lrwxrwxrwx|/usr/bin/kelvad-printer-sim|../lib/kelvad-printer-tool/kelvad-printer-sim
lrwxrwxrwx|/usr/bin/kelvad-printer-tool|../lib/kelvad-printer-tool/kelvad-printer-tool
-rwxr-xr-x|/usr/lib/kelvad-printer-tool/kelvad-printer|
-rwxr-xr-x|/usr/lib/kelvad-printer-tool/kelvad-printer-sim|
-rwxr-xr-x|/usr/lib/kelvad-printer-tool/kelvad-printer-tool|
-rw-r--r--|/usr/lib/kelvad-printer-tool/Lang/de/LC_MESSAGES/PrinterConfig.mo|
-rw-r--r--|/usr/lib/kelvad-printer-tool/Lang/zh_CN/LC_MESSAGES/PrinterConfig.mo|
-rw-r--r--|/usr/lib/udev/rules.d/60-kelvad-printer.rules|
-rw-r--r--|/usr/share/applications/kelvad-printer-tool.desktop|
-rw-r--r--|/usr/share/metainfo/example.kelvad.PrinterTool.metainfo.xml|
-rw-r--r--|/usr/share/bash-completion/completions/kelvad-printer|
-rw-r--r--|/usr/share/icons/hicolor/scalable/apps/kelvad-printer-tool.svg|
-rw-r--r--|/usr/share/icons/hicolor/48x48/apps/kelvad-printer-tool.png|
-rw-r--r--|/usr/share/icons/hicolor/256x256/apps/kelvad-printer-tool.png|
-rw-r--r--|/usr/share/man/man1/kelvad-printer.1.gz|
-rw-r--r--|/usr/share/man/man1/kelvad-printer-sim.1.gz|
-rw-r--r--|/usr/share/man/man1/kelvad-printer-tool.1.gz|
-rw-r--r--|/usr/share/doc/kelvad-printer-tool/copyright|
-rw-r--r--|/usr/share/doc/kelvad-printer-tool/changelog.Debian.gz|
TABLE
# Nothing outside /usr, and no folder that only the owner may enter.
grep -v -E '^[^ ]+ [^ ]+ \./(usr(/.*)?)?$|^[^ ]+ [^ ]+ \./usr/' <<<"$listing" | sed 's/^/unexpected: /' | grep . &&
  fail "files outside /usr"
grep -E '^d' <<<"$listing" | grep -v '^drwxr-xr-x ' | sed 's/^/folder mode: /' | grep . &&
  fail "folders not 0755"

root_dir="$scratch/root"
dpkg-deb -x "$deb" "$root_dir"
desktop-file-validate "$root_dir/usr/share/applications/kelvad-printer-tool.desktop" ||
  fail "desktop-file-validate"
# As a software centre reads the installed tree: the metadata is valid, names
# the packaged desktop entry and has screenshots and a release. No network here.
appstreamcli validate-tree --no-net "$root_dir" >"$scratch/appstream.log" 2>&1 ||
  fail "appstreamcli validate-tree: $(cat "$scratch/appstream.log")"
metainfo="$root_dir/usr/share/metainfo/example.kelvad.PrinterTool.metainfo.xml"
launchable=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")
[ -f "$root_dir/usr/share/applications/$launchable" ] || fail "the metadata launches '$launchable', not a packaged desktop entry"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metadata has no default screenshot"
grep -q '<release version=' "$metainfo" || fail "the metadata has no release"
cmp -s "$root_dir/usr/share/bash-completion/completions/kelvad-printer" "$build_dir/completions/kelvad-printer" ||
  fail "the packaged bash completion is not what kelvad-printer --bash-completion writes"
cmp -s "$root_dir/usr/lib/udev/rules.d/60-kelvad-printer.rules" "$source_dir/resources/60-kelvad-printer.rules" ||
  fail "the packaged udev rule is not resources/60-kelvad-printer.rules"
cmp -s <(gzip -dc "$root_dir/usr/share/doc/kelvad-printer-tool/changelog.Debian.gz") \
  "$source_dir/packaging/deb/changelog" || fail "changelog.Debian.gz is not packaging/deb/changelog"
for program in "$root_dir"/usr/lib/kelvad-printer-tool/kelvad-printer*; do
  readelf -d "$program" | grep -E 'RPATH|RUNPATH' && fail "$(basename "$program") carries an rpath"
  readelf -S "$program" | grep -q -E '\.symtab|\.debug_info' && fail "$(basename "$program") is not stripped"
done

field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n '1s/^kelvad-printer-tool (\([^)]*\)).*/\1/p' "$source_dir/packaging/deb/changelog")
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), the changelog says $version"
[ "$(basename "$deb")" = "kelvad-printer-tool_${version}_$(dpkg --print-architecture).deb" ] ||
  fail "file name $(basename "$deb")"
[ "$(field Section)" = utils ] || fail "Section $(field Section)"
[ "$(field Priority)" = optional ] || fail "Priority $(field Priority)"
grep -q -E '^.+ <[^@ ]+@[^> ]+>$' <<<"$(field Maintainer)" || fail "Maintainer '$(field Maintainer)'"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no extended description"
for library in libqt6widgets6 libqt6gui6 libcups2 libudev1 zlib1g libc6; do
  grep -q -E "(^|, )$library( |,|$)" <<<"$(field Depends)" || fail "Depends lacks $library: $(field Depends)"
done
grep -q 'qt6-translations-l10n' <<<"$(field Recommends)" || fail "Recommends '$(field Recommends)'"

if [ $failures -ne 0 ]; then
  echo "$failures failures"
  exit 1
fi
echo "$(basename "$deb") is lintian-clean of errors and as promised"
