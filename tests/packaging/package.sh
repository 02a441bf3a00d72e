#!/usr/bin/env bash
# Builds the Debian packages from the built tree into a throw-away folder, checks them with
# lintian (no errors), unpacks them into a throw-away root and runs what was installed there:
# pollen --version, the reference web service, and pollen --smoke-test offscreen against it.
# The kiosk unit of the package passes systemd-analyze verify, and its command line runs the
# installed app in cage on a headless Wayland backend to its first frame, and stops cleanly by
# the unit's own stop command. The package depends on every QML module the app imports.
# usage: package.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build_dir=$1 source_dir=$2 version=$3
work=$(mktemp -d)
server_pid=""
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

arch=$(dpkg --print-architecture)
cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
app_deb="$work/out/pollen_${version}_${arch}.deb"
server_deb="$work/out/pollen-devserver_${version}_${arch}.deb"
[ -f "$app_deb" ] || fail "no $app_deb"
[ -f "$server_deb" ] || fail "no $server_deb"

lintian --tag-display-limit 0 "$app_deb" "$server_deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E:' "$work/lintian.log"; then fail "lintian reports errors"; fi

root="$work/root"
dpkg -x "$app_deb" "$root"
dpkg -x "$server_deb" "$root"
[ "$(dpkg-deb -f "$app_deb" Package)" = pollen ] || fail "the app's package is not named pollen"
[ "$(dpkg-deb -f "$server_deb" Package)" = pollen-devserver ] || fail "the service's package name"

# The metainfo, desktop entry and icon as installed, together.
appstreamcli validate-tree --no-net --no-color "$root" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate-tree"; }
desktop-file-validate "$root/usr/share/applications/example.pollen.Pollen.desktop" ||
    fail "desktop-file-validate on the installed entry"
for size in 16 32 48 64 128 256; do
    icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/pollen.png"
    file -b "$icon" | grep -q "PNG image data, $size x $size" || fail "no ${size}px icon"
done

# Every QML module the app imports is in a package it depends on.
depends=$(dpkg-deb -f "$app_deb" Depends)
qml_root=$(qtpaths6 --query QT_INSTALL_QML 2>/dev/null || echo /usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/qt6/qml)
for module in $(grep -rhoE '^import Qt[A-Za-z.]*' "$source_dir/src" | awk '{print $2}' | sort -u); do
    qmldir="$qml_root/${module//.//}/qmldir"
    [ -f "$qmldir" ] || fail "no qmldir for $module"
    package=$(dpkg -S "$qmldir" | head -n 1 | cut -d: -f1)
    [[ ", $depends," == *", $package,"* || ", $depends," == *", $package ("* ]] ||
        fail "the package does not depend on $package (QML module $module)"
done

# The installed programs, run from the throw-away root.
export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
[ "$("$root/usr/bin/pollen" --version)" = "pollen $version" ] || fail "pollen --version"
"$root/usr/bin/pollen" --help >/dev/null || fail "pollen --help"
"$root/usr/bin/pollen-devserver" --help >/dev/null || fail "pollen-devserver --help"

"$root/usr/bin/pollen-devserver" --port 0 --data-dir "$work/devserver" >"$work/devserver.log" 2>&1 &
server_pid=$!
base_url=""
for _ in $(seq 1 200); do
    base_url=$(sed -n 's/^pollen-devserver listening on //p' "$work/devserver.log")
    [ -n "$base_url" ] && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/devserver.log" >&2; fail "the installed service stopped"; }
    sleep 0.05
done
[ -n "$base_url" ] || fail "the installed service did not start"
ca_file=$(sed -n 's/^CA certificate: //p' "$work/devserver.log")
# The installed service serves the fixture that came with its package.
curl -sf --cacert "$ca_file" "$base_url/api/v1/login?email=demo%40pollen.example&password=pollen-demo" \
    >/dev/null || fail "the installed service does not sign the demo account in"

mkdir -m 700 "$work/storage"
timeout 60 "$root/usr/bin/pollen" --smoke-test --storage-dir "$work/storage" --ca-file "$ca_file" \
    --api-host "$base_url" --second-host "$base_url" --download-host "$base_url" \
    >"$work/pollen.log" 2>&1 || { cat "$work/pollen.log" >&2; fail "pollen --smoke-test"; }
[ -f "$work/storage/pollen.db" ] || fail "the installed app made no database"

# The kiosk unit as installed; man pages are looked up in the package.
unit="$root/usr/lib/systemd/system/pollen-kiosk.service"
[ -f "$unit" ] || fail "no kiosk unit"
(cd "$work" && MANPATH="$root/usr/share/man" systemd-analyze verify "$unit") || fail "systemd-analyze verify"
for key in "User=pollen" "Restart=always" "StateDirectory=pollen" "StateDirectoryMode=0700" \
    "After=network-online.target" "Wants=network-online.target" \
    "EnvironmentFile=-/etc/pollen/pollen.env"; do
    grep -q "^${key%%=*}=.*${key#*=}" "$unit" || fail "the unit lacks $key"
done
grep -q '^ExecStart=/usr/bin/cage .*-- /usr/bin/pollen' "$unit" || fail "the unit does not run pollen in cage"
# The unit's command line and environment, on a headless Wayland backend: the app reaches its
# first frame under cage (--smoke-test quits then, and cage with it), and a running kiosk stops
# cleanly through the unit's ExecStop. cage refuses to run as root, so root runs it as nobody.
as_user=()
if [ "$(id -u)" -eq 0 ]; then as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups); fi
chmod 755 "$work"
unit_environment=()
while read -r line; do
    for assignment in $line; do unit_environment+=("$assignment"); done
done < <(sed -n 's/^Environment=//p' "$unit")
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
exec_stop=$(sed -n 's/^ExecStop=//p' "$unit")
run_kiosk() { # run_kiosk NAME EXTRA_APP_ARGUMENT...
    local dir="$work/kiosk-$1"
    shift
    mkdir -p "$dir/runtime" "$dir/state"
    chmod 700 "$dir/runtime" "$dir/state"
    [ ${#as_user[@]} -eq 0 ] || chown -R nobody:nogroup "$dir"
    local installed=/usr/bin/pollen state_directory=%S/pollen
    local command=${exec_start//"$installed"/$root$installed}
    command=${command//"$state_directory"/$dir/state}
    # shellcheck disable=SC2086 # the unit's command line is split into words, as systemd does
    "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$dir" XDG_RUNTIME_DIR="$dir/runtime" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        QT_QUICK_BACKEND=software "${unit_environment[@]}" \
        $command "$@" >"$dir/log" 2>&1 &
    kiosk_pid=$!
    kiosk_dir=$dir
}
run_kiosk smoke --smoke-test
timeout 60 tail --pid="$kiosk_pid" -f /dev/null || fail "the kiosk did not quit after its first frame"
wait "$kiosk_pid" || { cat "$kiosk_dir/log" >&2; fail "the kiosk command line failed"; }
[ -f "$kiosk_dir/state/pollen.db" ] || fail "the kiosk's app made no database in the state directory"

run_kiosk stop
for _ in $(seq 1 100); do
    pgrep -P "$kiosk_pid" -x pollen >/dev/null && break
    sleep 0.1
done
pgrep -P "$kiosk_pid" -x pollen >/dev/null || { cat "$kiosk_dir/log" >&2; fail "the kiosk's app did not start"; }
sleep 1
(
    export MAINPID=$kiosk_pid
    eval "$exec_stop"
)
if wait "$kiosk_pid"; then :; else
    cat "$kiosk_dir/log" >&2
    fail "cage did not exit cleanly on the unit's stop"
fi
echo "package: ok"
