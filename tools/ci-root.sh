#!/usr/bin/env bash
# Runs a command (default ./test) on a clone of the committed HEAD inside a new,
# minimal Debian 12 root, the way Debian's own builders work: nothing is there but
# what the project's set-up installs itself, so a package that is only on this
# machine by chance fails the run here and not on a user's new machine.
#
#   tools/ci-root.sh [COMMAND]
#
# The minimal root, the downloaded packages and the compiler cache are kept under
# $STATIONER_CI_CACHE (default /var/cache/stationer-ci), so a warm run costs the
# package installation and what changed. The package source is the machine's own
# apt configuration. Needs root (debootstrap, chroot, mount); where the root cannot
# be made at all, it says so loudly and runs the command on this machine instead.
set -euo pipefail

repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cmd=${*:-./test}
cache=${STATIONER_CI_CACHE:-/var/cache/stationer-ci}
base=$cache/bookworm-minbase

run_directly() {
  {
    echo "##########################################################################"
    echo "ci-root: NO CLEAN DEBIAN 12 ROOT: $1"
    echo "ci-root: running '$cmd' directly on this machine instead; packages that"
    echo "ci-root: happen to be installed here can hide a missing install step."
    echo "##########################################################################"
  } >&2
  cd "$repo"
  exec bash -c "$cmd"
}

[ "$(id -u)" -eq 0 ] || run_directly "not running as root"
command -v chroot >/dev/null || run_directly "no chroot command"
mkdir -p "$cache/ccache" "$cache/apt-archives/partial" || run_directly "cannot write $cache"

# The package source: the first deb822 URIs line, else the first classic deb line.
mirror() {
  local m=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    m=$(awk '/^URIs:/{print $2; exit}' "$f")
    [ -n "$m" ] && break
  done
  if [ -z "$m" ] && [ -f /etc/apt/sources.list ]; then
    m=$(awk '/^deb /{ for (i = 2; i <= NF; i++) if ($i !~ /^\[/) { print $i; exit } }' /etc/apt/sources.list)
  fi
  echo "$m"
}

make_base() {
  if ! command -v debootstrap >/dev/null; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null 2>&1 ||
      { apt-get update -qq >/dev/null 2>&1 && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null 2>&1; } ||
      return 1
  fi
  local m
  m=$(mirror)
  [ -n "$m" ] || return 1
  rm -rf --one-file-system "$base"
  echo "ci-root: making a minimal Debian 12 root (kept for later runs)..."
  debootstrap --variant=minbase --include=git,ca-certificates bookworm "$base" "$m" >"$cache/debootstrap.log" 2>&1 ||
    { tail -5 "$cache/debootstrap.log" >&2; return 1; }
  # The same sources and apt settings as this machine; downloaded packages are kept.
  rm -f "$base/etc/apt/sources.list"
  cp -a /etc/apt/sources.list.d/. "$base/etc/apt/sources.list.d/" 2>/dev/null || true
  find "$base/etc/apt/sources.list.d" -name '*.disabled*' -delete
  [ -f /etc/apt/sources.list ] && cp /etc/apt/sources.list "$base/etc/apt/"
  cp -a /etc/apt/apt.conf.d/. "$base/etc/apt/apt.conf.d/" 2>/dev/null || true
  rm -f "$base/etc/apt/apt.conf.d/docker-clean"
  echo 'APT::Keep-Downloaded-Packages "true";' >"$base/etc/apt/apt.conf.d/90stationer-keep-debs"
  touch "$base/.complete"
}

# One run makes the base at a time; others wait for it.
exec 9>"$cache/.lock"
flock 9
if [ ! -f "$base/.complete" ]; then
  make_base || { flock -u 9; run_directly "debootstrap failed (see $cache/debootstrap.log)"; }
fi
flock -u 9

root=$(mktemp -d /tmp/stationer-ci-root.XXXXXX)
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" 2>/dev/null || true
  done
  # Never delete through a mount that is still there: it would reach the host.
  if grep -q " $root/" /proc/mounts; then
    echo "ci-root: mounts remain under $root; leaving it in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cp -a "$base/." "$root/"
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
git clone -q "$repo" "$root/src"
mkdir -p "$root/ccache"
mnt() { # mnt TARGET mount-arguments...
  local target=$1
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}
mnt "$root/proc" -t proc proc
mnt "$root/sys" -t sysfs sysfs
mnt "$root/dev" --bind /dev
mnt "$root/dev/pts" --bind /dev/pts
mnt "$root/ccache" --bind "$cache/ccache"
mnt "$root/var/cache/apt/archives" --bind "$cache/apt-archives"
# The minimal root itself, read-only, for the .deb test (tools/test-deb.sh) to copy.
mnt "$root/ci-base" --bind "$base"
mount -o remount,bind,ro "$root/ci-base"

echo "ci-root: $(git -C "$repo" log -1 --format='%h %s') — running '$cmd' in a new Debian 12 root"
start=$(date +%s)
set +e
chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 CI="${CI:-true}" STATIONER_DEB_BASE=/ci-base STATIONER_DEB_ARCHIVES=/var/cache/apt/archives \
  CCACHE_DIR=/ccache CCACHE_MAXSIZE=6G \
  CCACHE_BASEDIR=/src CCACHE_NOHASHDIR=true CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime \
  /bin/bash -c "cd /src && $cmd"
rc=$?
set -e
echo "ci-root: '$cmd' exited $rc after $(($(date +%s) - start)) s"
exit "$rc"
