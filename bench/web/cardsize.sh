#!/bin/sh
# The thread card's share of the browser download (not a test): core.wasm gzipped (gzip -9) as
# the build makes it, against the same module built without the card (KESTRIX_WITHOUT_CARD: the
# card's two files and its call in the glue left out, every other file and flag the same).
#   sh bench/web/cardsize.sh [BUILD] [--functions]
# BUILD is the desktop build (default build) whose web-core it brings up to date; the module
# without the card is built beside it in BUILD/web-core-withoutcard. --functions also builds both
# with function names (--profiling-funcs, BUILD/web-core-names*) and lists each function that
# differs, by its size in the code section.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
source=$(cd "$here/../.." && pwd)
build=build
functions=0
for arg in "$@"; do
    case $arg in
    --functions) functions=1 ;;
    *) build=$arg ;;
    esac
done
build=$(cd "$build" && pwd)
export NODE_PATH=/usr/share/nodejs

# A module of this tree: DIR, then the configure options.
module() {
    dir=$1
    shift
    emcmake cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel "$@" >/dev/null
    cmake --build "$dir" --target kestrix-core >/dev/null
}

cmake --build "$build" --target web-core >/dev/null
module "$build/web-core-withoutcard" -DKESTRIX_WITHOUT_CARD=ON

gz() { gzip -9 -c "$1" | wc -c; }
with=$(gz "$build/web-core/bin/core.wasm")
without=$(gz "$build/web-core-withoutcard/bin/core.wasm")
rawWith=$(wc -c <"$build/web-core/bin/core.wasm")
rawWithout=$(wc -c <"$build/web-core-withoutcard/bin/core.wasm")
awk -v w="$with" -v o="$without" -v rw="$rawWith" -v ro="$rawWithout" 'BEGIN {
    printf "core.wasm, gzip -9: %d B with the card, %d B without: the card adds %d B = %.1f KiB\n",
        w, o, w - o, (w - o) / 1024
    printf "core.wasm, raw: %d B with, %d B without: %d B\n", rw, ro, rw - ro
}'

if [ "$functions" = 1 ]; then
    module "$build/web-core-names" -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
    module "$build/web-core-names-withoutcard" -DKESTRIX_WITHOUT_CARD=ON \
        -DCMAKE_EXE_LINKER_FLAGS=--profiling-funcs
    python3 "$here/wasmfunctions.py" "$build/web-core-names/bin/core.wasm" \
        "$build/web-core-names-withoutcard/bin/core.wasm"
fi
