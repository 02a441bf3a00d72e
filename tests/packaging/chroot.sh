#!/usr/bin/env bash
# Installs both packages with apt into a fresh minimal Debian bookworm (debootstrap) and runs
# the installed pollen there: proof that the packages' dependencies are complete on a system
# that has nothing else. Needs root and the Debian mirror; minutes, so it is registered only
# with -DPOLLEN_CHROOT_TEST=ON.
# usage: chroot.sh BUILD_DIR VERSION
set -euo pipefail
build_dir=$1 version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot)"

work=$(mktemp -d)
root="$work/root"
cleanup() {
    umount "$root/proc" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

arch=$(dpkg --print-architecture)
cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$work/debootstrap.log" 2>&1 ||
    { tail -20 "$work/debootstrap.log" >&2; fail "debootstrap"; }
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$work/out/pollen_${version}_${arch}.deb" "$work/out/pollen-devserver_${version}_${arch}.deb" "$root/tmp/"

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software "$@"; }

in_root apt-get update -q >/dev/null
# Only the packages' own dependencies: what apt must pull in for the app to run.
in_root apt-get install -y -q --no-install-recommends \
    "/tmp/pollen_${version}_${arch}.deb" "/tmp/pollen-devserver_${version}_${arch}.deb" \
    >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; fail "apt-get install"; }

[ "$(in_root pollen --version)" = "pollen $version" ] || fail "pollen --version"
in_root pollen-devserver --help >/dev/null || fail "pollen-devserver --help"
in_root getent passwd pollen >/dev/null || fail "no system user pollen"
in_root mkdir -m 700 /tmp/storage
in_root timeout 60 pollen --smoke-test --storage-dir /tmp/storage || fail "pollen --smoke-test"
[ -f "$root/tmp/storage/pollen.db" ] || fail "the app made no database"

# Removing and purging runs the maintainer scripts again.
in_root apt-get purge -y -q pollen pollen-devserver >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log" >&2; fail "apt-get purge"; }
[ ! -e "$root/etc/pollen/pollen.env" ] || fail "the purge left the settings file"
echo "chroot: ok"
