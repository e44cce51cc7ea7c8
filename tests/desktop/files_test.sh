#!/usr/bin/env bash
# The files that menus and launchers read: the desktop entry and the icon.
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
    # The shipped PNG is a rendering of the XPM: 32 x 32, at most 16 colours
    # counting the transparent one, and not one pixel apart from its source.
    xpm=$dir/korvane.xpm
    png=$dir/korvane.png
    grep -q '^"32 32 [0-9]* 1 16 16",$' "$xpm" || fail "the XPM is not 32 x 32 with its hot spot at 16, 16"
    colours=$(sed -n 's/^"32 32 \([0-9]*\) 1 16 16",$/\1/p' "$xpm")
    [ "$colours" -le 16 ] || fail "$colours colours, at most 16 allowed"
    grep -q '^". c None",$' "$xpm" || fail "no transparent colour"
    [ -x /usr/bin/compare ] && [ -x /usr/bin/identify ] || skip "ImageMagick is not installed (Debian package imagemagick)"
    size=$(/usr/bin/identify -format '%wx%h' "$png") || fail "the PNG cannot be read"
    [ "$size" = 32x32 ] || fail "the PNG is $size, expected 32x32"
    differ=$(/usr/bin/compare -metric AE "$xpm" "$png" null: 2>&1)
    [ "$differ" = 0 ] || fail "the PNG differs from the XPM in $differ pixels; render it again from the XPM"
    ;;

  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "passed"
