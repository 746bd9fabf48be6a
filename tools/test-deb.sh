#!/usr/bin/env bash
# Installs the .deb that `cpack` makes from BUILD_DIR in a new minimal Debian 12
# root and starts the installed program there, so a run-time dependency the
# package forgot fails here and not on a shop's new machine:
#  - apt installs the package with its dependencies, nothing else;
#  - `stationer --version` answers;
#  - the program starts offscreen on a new home folder and creates its
#    database (and the day's snapshot) before it waits for the company name.
#
#   tools/test-deb.sh [BUILD_DIR]        (default build; as root)
#   STATIONER_DEB=path/to.deb tools/test-deb.sh     (a package made already)
#
# The root is a copy of the minimal root tools/ci-root.sh keeps
# ($STATIONER_DEB_BASE, else $STATIONER_CI_CACHE/bookworm-minbase), with its
# downloaded packages ($STATIONER_DEB_ARCHIVES, else the same cache).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
cache=${STATIONER_CI_CACHE:-/var/cache/stationer-ci}
base=${STATIONER_DEB_BASE:-$cache/bookworm-minbase}
archives=${STATIONER_DEB_ARCHIVES:-$cache/apt-archives}

fail() {
  echo "test-deb: FAILED: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root (chroot, mount)"
[ -f "$base/.complete" ] || fail "no minimal Debian 12 root at $base (tools/ci-root.sh makes it)"
command -v sqlite3 >/dev/null || fail "needs the sqlite3 command (tools/setup.sh installs it)"

if [ -n "${STATIONER_DEB:-}" ]; then
  deb=$STATIONER_DEB # a package made already
else
  echo "test-deb: making the package"
  rm -f "$build"/stationer_*.deb
  (cd "$build" && cpack -G DEB >cpack.log 2>&1) || {
    tail -20 "$build/cpack.log" >&2
    fail "cpack (log: $build/cpack.log)"
  }
  deb=$(ls "$build"/stationer_*.deb)
fi
echo "test-deb: $(basename "$deb") depends on: $(dpkg-deb -f "$deb" Depends)"

root=$(mktemp -d /tmp/stationer-deb-root.XXXXXX)
mounted=()
pid=""
cleanup() {
  local i
  set +e # every step of the cleanup runs, whatever one of them returns
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" 2>/dev/null || true
  done
  # Never delete through a mount that is still there: it would reach the host.
  if grep -q " $root/" /proc/mounts; then
    echo "test-deb: mounts remain under $root; leaving it in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mnt() { # mnt TARGET mount-arguments...
  local target=$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}
cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
mkdir -p "$archives/partial"
mnt "$root/proc" -t proc proc
mnt "$root/dev" --bind /dev
mnt "$root/var/cache/apt/archives" --bind "$archives"
cp "$deb" "$root/tmp/stationer.deb"

in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

echo "test-deb: installing it in a new Debian 12 root"
in_root apt-get update -qq >/dev/null
in_root apt-get install -y -qq --no-install-recommends /tmp/stationer.deb >"$root/tmp/apt.log" 2>&1 || {
  tail -20 "$root/tmp/apt.log" >&2
  fail "apt-get install"
}
for f in /usr/bin/stationer /usr/share/stationer/branding/oeminfo.txt /usr/share/applications/stationer.desktop \
  /usr/share/icons/hicolor/48x48/apps/stationer.png; do
  [ -f "$root$f" ] || fail "the package has no $f"
done

version=$(in_root stationer --version) || fail "stationer --version"
echo "test-deb: $version"
[[ $version == *"$(sed -n 's/^project(stationer VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"* ]] ||
  fail "stationer --version said '$version'"

echo "test-deb: starting it offscreen on a new home folder"
# chroot and env exec the program: $! is the program itself.
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  stationer --home /root/shop >"$root/tmp/stationer.log" 2>&1 &
pid=$!
db=$root/root/shop/Data/data.db
for _ in $(seq 1 120); do
  kill -0 "$pid" 2>/dev/null || {
    cat "$root/tmp/stationer.log" >&2
    fail "the program ended by itself"
  }
  if [ -f "$db" ] && [ "$(sqlite3 "file:$db?mode=ro" "select count(*) from sqlite_master where name in ('spinfo','XF','zyinfo')" 2>/dev/null)" = 3 ] &&
    compgen -G "$root/root/shop/backup/data-*.db" >/dev/null; then
    break
  fi
  sleep 0.5
done
[ -f "$db" ] || fail "no database at /root/shop/Data/data.db after 60 s"
[ "$(sqlite3 "file:$db?mode=ro" "pragma integrity_check")" = ok ] || fail "the new database is not sound"
compgen -G "$root/root/shop/backup/data-*.db" >/dev/null || fail "no daily snapshot in /root/shop/backup"
kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
echo "test-deb: the installed program created its database and is waiting for the company name: ok"
