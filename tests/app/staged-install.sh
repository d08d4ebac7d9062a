#!/usr/bin/env bash
# Installs a build into a staging folder, checks what a desktop needs is in place (binary, level
# data, desktop entry, AppStream metainfo, every hicolor icon at its size), and starts the
# installed game headless into the house for a few frames: it must find its data by itself.
# Usage: staged-install.sh BUILD_DIR
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$work/stage"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage" >/dev/null

for f in bin/house-escape share/house-escape/levels/house.json \
         share/applications/com.corvane.houseescape.desktop \
         share/metainfo/com.corvane.houseescape.metainfo.xml; do
  [ -f "$stage/$f" ] || fail "$f is not installed"
done
for size in 16 24 32 48 64 128 256 512; do
  icon="$stage/share/icons/hicolor/${size}x${size}/apps/house-escape.png"
  [ -f "$icon" ] || fail "the ${size}x${size} icon is not installed"
  # PNG width and height: big-endian words at bytes 16 and 20.
  read -r -a b < <(od -An -tu1 -j16 -N8 "$icon")
  w=$(( (b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3] ))
  h=$(( (b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7] ))
  [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$stage/share/metainfo/com.corvane.houseescape.metainfo.xml" \
    || fail "the AppStream metainfo does not validate"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$stage/share/applications/com.corvane.houseescape.desktop" \
    || fail "the desktop entry does not validate"
fi

# From a folder with no assets in it, the installed game must take its own data.
cd "$work"
unset HE_ASSETS_DIR
"$stage/bin/house-escape" --headless --frames 30 --scene GamePlay --data-dir "$work/data" >"$work/log" 2>&1 \
  || { cat "$work/log"; fail "the installed game did not run"; }
grep -qxF "Assets folder: $stage/share/house-escape" "$work/log" \
  || { cat "$work/log"; fail "the installed game did not take its own data"; }
if grep -q "refused\|cannot be read\|not found" "$work/log"; then cat "$work/log"; fail "the house did not load"; fi
echo "staged install runs"
