#!/usr/bin/env bash
# What CI runs on a clean machine (tools/ci-root.sh runs it in a new Debian 12 root):
#  1. every source file is UTF-8 and formatted;
#  2. the README's ./test with compiler warnings as errors;
#  3. the .deb made from that build installs and starts in a new minimal Debian 12
#     root (tools/test-deb.sh; needs the minimal root tools/ci-root.sh lends);
#  4. every test again under AddressSanitizer and UndefinedBehaviorSanitizer, in a
#     second build folder (models and editors change owners, transaction guards
#     roll back in destructors: faults there pass silently without it).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang-format >/dev/null
fi
echo "ci: checking sources"
tools/check-sources.sh

echo "ci: building and testing (warnings are errors)"
CI=true ./test

if [ -n "${STATIONER_DEB_BASE:-}" ]; then
  echo "ci: installing the .deb in a new Debian 12 root"
  tools/test-deb.sh build
else
  echo "ci: ###################################################################"
  echo "ci: NO MINIMAL ROOT FOR THE .deb TEST (not run through tools/ci-root.sh):"
  echo "ci: the package is not installed and started. Run tools/test-deb.sh as root."
  echo "ci: ###################################################################"
fi

echo "ci: building and testing under the sanitizers"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
CI=true BUILD_DIR=build-sanitize CMAKE_ARGS="-DSTATIONER_SANITIZE=ON -DSTATIONER_BUILD_BENCH=OFF" ./test
