#!/bin/sh
# Builds the Debian package, unpacks it into a scratch root and checks what it installs: the menu
# entry and metainfo validate, and the unpacked program, started as the menu entry starts it,
# opens the installed database without a message; started beside a Jet 4.0 file, it finds the
# unpacked Jet reader.
# Usage: test_package.sh CPACK CPACK_CONFIG WORK_DIR PROBE_PLUGIN_DIR JET_FIXTURE
set -eu
cpack=$1 config=$2 work=$3 probe=$4 jet=$5

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
"$cpack" --config "$config" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
set -- "$work"/deb/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one package, found: $*"
deb=$1
dpkg-deb -f "$deb" Package Version Section Depends
root=$work/root
dpkg-deb -x "$deb" "$root"

set -- "$root"/usr/share/applications/*.desktop
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one menu entry, found: $*"
desktop=$1
id=$(basename "$desktop" .desktop)
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo for $id"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no icon for $id"

field() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(field Icon)" = "$id" ] || fail "Icon= is not $id"
program=$root$(field Exec)
folder=$root$(field Path)
[ -x "$program" ] || fail "Exec= names no program in the package: $(field Exec)"
[ -f "$folder/Tolvane-Kestrix.mdb" ] || fail "Path= holds no database: $(field Path)"
[ -f "$folder/tolvane-kestrix.html" ] || fail "Path= holds no product page"

if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
fi

# Qt warns on stderr without a runtime folder; the checks below want stderr empty.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR="$work/runtime"

# Starts the unpacked program in $1 with the start probe; its output lands in $work/out, err.
start() {
    (cd "$1" && QT_PLUGIN_PATH=$probe QT_QPA_GENERIC_PLUGINS=kestrixstartprobe \
        timeout 60 "$program" >"$work/out" 2>"$work/err") && status=0 || status=$?
}
expect_clean() {
    start "$1"
    if [ "$status" -ne 0 ] || ! grep -q '^painted: ' "$work/out" || [ -s "$work/err" ]; then
        cat "$work/out" "$work/err" >&2
        fail "started in $1: exit status $status, expected a clean start"
    fi
}

expect_clean "$folder"

mkdir "$work/jet"
cp "$jet" "$work/jet/Tolvane-Kestrix.mdb"
expect_clean "$work/jet"

# Without a database the program reports it: the probe sees message boxes.
mkdir "$work/empty"
start "$work/empty"
[ "$status" -eq 3 ] && grep -q 'Tolvane-Kestrix.mdb' "$work/err" ||
    { cat "$work/out" "$work/err" >&2; fail "no message without a database (status $status)"; }

echo "package, menu entry and metainfo valid; clean starts from $(field Path) and beside a Jet file"
