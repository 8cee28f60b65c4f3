#!/bin/sh
# Runs atspi_walk.py against the real program under Xvfb, in a D-Bus session of its own (the
# AT-SPI bus starts inside it on demand), from a scratch folder holding a copy of the database.
# Usage: run-atspi-test.sh PROGRAM DATABASE
set -eu
[ $# -eq 2 ] || { echo "usage: $0 PROGRAM DATABASE" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "$1")
database=$(realpath "$2")
for tool in xvfb-run dbus-run-session /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool (tools/install-deps.sh)" >&2; exit 2; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "missing at-spi2-core" >&2; exit 2; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT INT TERM
cp "$database" "$scratch/Tolvane-Kestrix.mdb"
cd "$scratch"
# No GNOME settings daemon here: accessibility is asked for by the environment instead.
status=0
xvfb-run -a -s "-screen 0 1024x768x24" \
    dbus-run-session -- /usr/bin/python3 "$here/atspi_walk.py" "$program" || status=$?
exit $status
