#!/bin/sh
# Builds the Debian package, checks it as Debian does (lintian at the warning level, and
# hardening-check on its three binaries when the build is hardened), unpacks it into a scratch
# root and checks what it installs: the copyright file and changelog, the menu
# entry, metainfo and manual pages validate, and the unpacked program, started as the menu entry starts it,
# opens the installed database without a message; started beside a Jet 4.0 file, it finds the
# unpacked Jet reader. The installed tables, SOURCES.md, database builder and its manual page are
# there, and a database the builder writes from the installed tables opens cleanly too.
# Usage: test_package.sh CPACK CPACK_CONFIG WORK_DIR PROBE_PLUGIN_DIR JET_FIXTURE HARDENING CXX
#        COMPILE_COMMANDS
# HARDENING: "all" (every hardening-check check), "nofortify" (a sanitizer build, whose checked
# libc calls the sanitizer does not intercept) or "none" (a build without the flags); CXX the
# compiler that linked the binaries, COMPILE_COMMANDS the build's compile_commands.json.
set -eu
cpack=$1 config=$2 work=$3 probe=$4 jet=$5 hardening=$6 cxx=$7 compile_commands=$8

fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in lintian hardening-check readelf objdump desktop-file-validate appstreamcli man groff \
    dpkg-parsechangelog; do
    command -v "$tool" >/dev/null || fail "$tool is missing: run sh tools/install-deps.sh"
done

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

# As Debian checks a package: no error and no warning (the other tags are printed).
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 ||
    { cat "$work/lintian" >&2; fail "lintian reports errors or warnings"; }
cat "$work/lintian"

# Each binary the package runs, built with every hardening feature. Two of hardening-check's
# checks look at what the linker and compiler leave rather than at the flags, and cannot say yes
# to some builds however they were made; there the flags are checked another way:
# - control-flow protection: the linker marks a program only when every object in it is marked,
#   and Debian 12's C library ships its start files (Scrt1.o, crti.o) unmarked. Where they are,
#   the program's own code must carry the instructions -fcf-protection puts at every function
#   (endbr64; a few come from the compiler's own start files, thousands from the program).
# - fortified functions: a fortified call is only emitted where the compiler knows the size of
#   the destination. tolvane-kestrix-mkdb copies only into std::string and std::vector buffers,
#   whose sizes are known at run time alone, so it has no checked call to show; its compile
#   command must carry _FORTIFY_SOURCE instead. The program and the Jet reader must show them.
case $hardening in
all) checks="" ;;
nofortify) checks="--nofortify" ;;
none) checks=skip ;;
*) fail "unknown hardening mode: $hardening" ;;
esac
if [ "$checks" != skip ]; then
    if ! readelf -n "$("$cxx" -print-file-name=Scrt1.o)" | grep -q 'x86 feature: IBT, SHSTK'; then
        echo "The C library's start files carry no IBT and SHSTK marks: checking endbr64 instead"
        checks="$checks --nocfprotection"
        cfi_by_instructions=1
    fi
    for binary in usr/bin/tolvane-kestrix usr/libexec/tolvane-kestrix/tolvane-kestrix-jet \
        usr/bin/tolvane-kestrix-mkdb; do
        [ -f "$root/$binary" ] || fail "no $binary in the package"
        extra=""
        if [ "$hardening" = all ] && [ "${binary##*/}" = tolvane-kestrix-mkdb ]; then
            grep -B2 '"file": ".*/tools/mkdb/main\.cpp"' "$compile_commands" |
                grep -q -- '-D_FORTIFY_SOURCE=[23]' ||
                fail "tolvane-kestrix-mkdb is compiled without _FORTIFY_SOURCE"
            extra="--nofortify"
        fi
        # shellcheck disable=SC2086
        hardening-check $checks $extra "$root/$binary" >"$work/hardening" 2>&1 ||
            { cat "$work/hardening" >&2; fail "hardening-check on $binary"; }
        cat "$work/hardening"
        if [ "$hardening" = all ] && [ -z "$extra" ]; then
            grep -q 'Fortify Source functions: yes' "$work/hardening" ||
                fail "no fortified function in $binary"
        fi
        if [ "${cfi_by_instructions:-0}" = 1 ]; then
            marks=$(objdump -d "$root/$binary" | grep -c 'endbr64') || true
            [ "$marks" -ge 100 ] || fail "$binary: $marks endbr64 instructions, not built with -fcf-protection"
        fi
    done
fi

# The licence and the history, where Debian keeps them; the changelog's latest entry is this
# version.
doc=$root/usr/share/doc/tolvane-kestrix
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    "$doc/copyright" || fail "no machine-readable copyright file"
grep -q '^License: GPL-3+' "$doc/copyright" || fail "the copyright file names no GPL-3+"
gzip -dc "$doc/changelog.gz" >"$work/changelog" || fail "no changelog.gz"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail "the changelog's latest entry is not version $version"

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

desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"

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

# Your own figures: the eleven tables with SOURCES.md, the builder on the path, the manual pages.
share=$root/usr/share/tolvane-kestrix
mkdb=$root/usr/bin/tolvane-kestrix-mkdb
manual=$root/usr/share/man/man1/tolvane-kestrix-mkdb.1.gz
set -- "$share"/*.csv
[ $# -eq 11 ] || fail "expected 11 tables in $share, found $#"
[ -f "$share/SOURCES.md" ] || fail "no SOURCES.md in $share"
[ -x "$mkdb" ] || fail "no tolvane-kestrix-mkdb in /usr/bin"
for page in "$manual" "$root/usr/share/man/man1/tolvane-kestrix.1.gz"; do
    gzip -t "$page" || fail "no gzipped manual page $page"
    gzip -dc "$page" | groff -man -Tutf8 -ww -z 2>"$work/manual.err" && [ ! -s "$work/manual.err" ] ||
        { cat "$work/manual.err" >&2; fail "warnings from $page"; }
    MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$work/manual.err" && [ ! -s "$work/manual.err" ] ||
        { cat "$work/manual.err" >&2; fail "man --warnings on $page"; }
done
"$mkdb" --help | grep -q '^Usage: tolvane-kestrix-mkdb \[--force\] TARGET' || fail "mkdb --help"
"$mkdb" --version | grep -q '^tolvane-kestrix-mkdb (Tolvane Kestrix) ' || fail "mkdb --version"

# Built from the installed tables (the default) into a new folder, started there.
"$mkdb" "$work/own" || fail "mkdb on the installed tables"
expect_clean "$work/own"
# Never over an existing database without --force.
if "$mkdb" "$work/own" 2>"$work/mkdb.err"; then fail "mkdb replaced a database without --force"; fi
grep -q 'already exists; give --force' "$work/mkdb.err" || { cat "$work/mkdb.err" >&2; fail "mkdb"; }
# A copy of the tables with a figure filled in, its blank reason taken out, and a source named.
mkdir "$work/tables"
cp "$share"/*.csv "$share/SOURCES.md" "$work/tables"
sed -i '19s/^\([^,]*,[^,]*,[^,]*,[^,]*,[^,]*,[^,]*,\),/\1.550,/' "$work/tables/screw_data_in.csv"
sed -i -e '/^Blank RoundH row 18: /d' \
    -e 's/^Provenance RoundH: .*/Provenance RoundH: own measurement, head height; max; inch/' \
    "$work/tables/SOURCES.md"
"$mkdb" "$work/own" "$work/tables" 2>"$work/mkdb.err" && fail "mkdb replaced a database"
"$mkdb" --force "$work/own" "$work/tables" || fail "mkdb on a copy of the tables"
expect_clean "$work/own"

# A damaged database names the copy installed with the program.
mkdir "$work/damaged"
echo "not a database" >"$work/damaged/Tolvane-Kestrix.mdb"
start "$work/damaged"
[ "$status" -eq 3 ] && grep -q "The copy installed with the program lies in \"$share\"" "$work/err" ||
    { cat "$work/out" "$work/err" >&2; fail "no hint at the installed copy (status $status)"; }

mkdir "$work/jet"
cp "$jet" "$work/jet/Tolvane-Kestrix.mdb"
expect_clean "$work/jet"

# Without a database the program reports it (the probe sees message boxes) and shows the
# installed copy, naming its folder.
mkdir "$work/empty"
start "$work/empty"
[ "$status" -eq 3 ] && grep -q 'Tolvane-Kestrix.mdb' "$work/err" &&
    grep -q "show the copy installed with the program, from the folder \"$share\"" "$work/err" ||
    { cat "$work/out" "$work/err" >&2; fail "no message naming the installed copy (status $status)"; }

echo "package lintian-clean, binaries hardened ($hardening), menu entry, metainfo and manual pages valid; clean starts from $(field Path), beside a Jet file"\
    "and from a database tolvane-kestrix-mkdb built"
