#!/usr/bin/env bash
# The desktop entry and the AppStream file validate; the metainfo's newest release is the
# project's version; every option of `pollen --help` is in the man page and the README.
# usage: metadata.sh SOURCE_DIR POLLEN_BINARY VERSION
set -euo pipefail
source_dir=$1 pollen=$2 version=$3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

desktop-file-validate "$source_dir/packaging/example.pollen.Pollen.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net --no-color "$source_dir/packaging/example.pollen.Pollen.metainfo.xml" ||
    fail "appstreamcli validate"

newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
    "$source_dir/packaging/example.pollen.Pollen.metainfo.xml" | head -n 1)
[ "$newest" = "$version" ] ||
    fail "the metainfo's newest release is '$newest', the project's version $version"
changelog_version=$(sed -n '1s/^pollen (\([^)]*\)).*/\1/p' "$source_dir/packaging/changelog")
[ "$changelog_version" = "$version" ] ||
    fail "the changelog's newest entry is '$changelog_version', the project's version $version"

help=$(QT_QPA_PLATFORM=offscreen "$pollen" --help)
options=$(printf '%s\n' "$help" | sed -n 's/^  \(-h, \|-v, \)\{0,1\}\(--[a-z-]*\).*/\2/p')
[ -n "$options" ] || fail "no options in pollen --help"
for option in $options; do
    grep -q -- "\*$option\*" "$source_dir/packaging/pollen.1.scd" ||
        fail "$option is not in the man page"
    case $option in --help | --version) continue ;; esac
    grep -q -- "\`$option" "$source_dir/README.md" || fail "$option is not in the README"
done
for variable in $(printf '%s\n' "$help" | sed -n 's/.*Variable: \([A-Z_]*\)\..*/\1/p'); do
    grep -q -- "\*$variable\*" "$source_dir/packaging/pollen.1.scd" ||
        fail "$variable is not in the man page"
done
exit $status
