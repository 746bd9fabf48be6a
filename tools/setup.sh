#!/usr/bin/env bash
# Installs what the build needs (Debian 12), then configures and builds into build/.
set -euo pipefail
cd "$(dirname "$0")/.."

# dpkg-dev and file: cpack finds the .deb's library dependencies with them.
PACKAGES=(cmake ninja-build ccache g++ qt6-base-dev libqt6sql6-sqlite qt6-charts-dev
  qt6-translations-l10n fonts-wqy-microhei libcups2-dev cups libxlsxwriter-dev libbenchmark-dev
  poppler-utils xvfb xauth imagemagick sqlite3 libgl-dev unzip libqt6opengl6-dev pkg-config
  libsqlite3-dev libsodium-dev dpkg-dev file)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# BUILD_DIR (default build) and CMAKE_ARGS (extra options, e.g. -DSTATIONER_SANITIZE=ON)
# let CI build a second configuration beside the usual one.
BUILD_DIR="${BUILD_DIR:-build}"
BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
read -r -a extra_args <<<"${CMAKE_ARGS:-}"
# Warnings are errors in CI only (CI=true), never in a user's build.
[ "${CI:-}" = true ] && extra_args+=(-DSTATIONER_WERROR=ON)
if [ ! -f "$BUILD_DIR/build.ninja" ] || [ ${#extra_args[@]} -gt 0 ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "${extra_args[@]}"
fi
# Ninja's automoc stamp does not notice a new Q_OBJECT header picked up by the
# source globs; dropping the stamps makes automoc rescan (cheap, nothing else rebuilds).
find "$BUILD_DIR" -path '*_autogen/timestamp' -delete 2>/dev/null || true
cmake --build "$BUILD_DIR" -j "$(nproc)"
