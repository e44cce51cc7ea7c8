#!/usr/bin/env bash
# The files that menus and launchers read: the desktop entry and the icons.
#
#   files_test.sh entry|icon PACKAGING_DIR
#
# Exits 0 on success, 1 on a failure, 77 when a tool it needs is missing.
set -u
case_name=$1
dir=$2

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  exit 1
}

case "$case_name" in
  entry)
    entry=$dir/korvane.desktop
    keys=(
      "Type=Application"
      "Name=Zelvaro"
      "Exec=korvane"
      "Icon=korvane"
      "Terminal=false"
      "Categories=Office;Finance;"
    )
    for key in "${keys[@]}"; do
      grep -qxF "$key" "$entry" || fail "no line $key"
    done
    grep -q '^Comment=.' "$entry" || fail "no Comment"
    command -v desktop-file-validate >/dev/null 2>&1 ||
      skip "desktop-file-validate is not installed (Debian package desktop-file-utils)"
    out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate: $out"
    ;;

  icon)
    # Every PNG size is a rendering of the one SVG source, and no size is
    # missing: menus pick the nearest size and would scale another one.
    icons=$dir/icons/hicolor
    svg=$icons/scalable/apps/korvane.svg
    [ -f "$svg" ] || fail "no scalable icon $svg"
    grep -q 'viewBox="0 0 32 32"' "$svg" || fail "the SVG is not drawn on a square 32 x 32 canvas"
    command -v rsvg-convert >/dev/null 2>&1 || skip "rsvg-convert is not installed (Debian package librsvg2-bin)"
    [ -x /usr/bin/compare ] && [ -x /usr/bin/identify ] || skip "ImageMagick is not installed (Debian package imagemagick)"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    for s in 16 24 32 48 64 128 256; do
      png=$icons/${s}x${s}/apps/korvane.png
      [ -f "$png" ] || fail "no ${s} x ${s} icon"
      size=$(/usr/bin/identify -format '%wx%h' "$png") || fail "the $s px PNG cannot be read"
      [ "$size" = "${s}x${s}" ] || fail "the $s px PNG is $size"
      rsvg-convert --width "$s" --height "$s" --format png --output "$work/$s.png" "$svg" ||
        fail "rsvg-convert cannot render the SVG at $s px"
      # A little fuzz lets another version of the renderer round an edge
      # pixel differently; a changed drawing differs far more.
      differ=$(/usr/bin/compare -metric AE -fuzz 3% "$work/$s.png" "$png" null: 2>&1)
      [ "$differ" = 0 ] || fail "the $s px PNG differs from the SVG in $differ pixels; run packaging/icons/render-icons"
    done
    extra=$(find "$icons" -name '*.png' | grep -cvE '/(16|24|32|48|64|128|256)x\1/apps/korvane\.png$')
    [ "$extra" = 0 ] || fail "$extra PNGs beyond the shipped sizes"
    ;;

  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "passed"
