#!/bin/sh
# Installs the Debian 12 packages the build, the program and the tests need, if missing.
set -eu
PACKAGES="build-essential cmake ninja-build pkg-config
qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
libsqlite3-dev mdbtools-dev libglib2.0-dev libseccomp-dev
googletest libgtest-dev libbenchmark-dev
fonts-liberation xvfb xauth
clang libclang-rt-14-dev
appstream desktop-file-utils
lintian devscripts man-db groff-base
dbus at-spi2-core python3-pyatspi
hyperfine poppler-utils libreoffice-calc-nogui
emscripten chromium firefox-esr webkit2gtk-driver librsvg2-bin nodejs npm"

# node and npm run the tests' independent Jet reader (mdb-reader) and the browser tests; a
# node.js from elsewhere (with its own npm) serves as well as Debian's.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
    PACKAGES=$(echo "$PACKAGES" | sed 's/\bnodejs npm\b//')
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    echo "Installing:$missing"
    $SUDO apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi

# The browser tests' npm packages, at the versions of tests/web/package-lock.json.
web_tests="$(dirname "$0")/../tests/web"
if [ ! -d "$web_tests/node_modules/playwright-core" ] || [ ! -d "$web_tests/node_modules/axe-core" ] ||
   [ ! -d "$web_tests/node_modules/puppeteer-core" ]; then
    (cd "$web_tests" && npm ci --no-audit --no-fund)
fi
