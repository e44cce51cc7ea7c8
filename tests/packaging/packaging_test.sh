#!/usr/bin/env bash
# What an installed Zelvaro brings besides the programs, checked as the
# tools that read it check it: the software-centre listing, the release
# history, the manual pages, the shell completions, and a staging install
# that holds all of it.
#
#   packaging_test.sh metainfo   LISTING SOURCE_DIR VERSION [HOMEPAGE SCREENSHOT DEVELOPER_ID]
#   packaging_test.sh changelog  CHANGELOG VERSION MAINTAINER
#   packaging_test.sh man        SOURCE_DIR VERSION KORVANE_CLI KORVANE
#   packaging_test.sh bash|zsh|fish SOURCE_DIR KORVANE_CLI
#   packaging_test.sh staging    BUILD_DIR
#
# Exits 0 on success, 1 on a failure, 77 when a tool it needs is missing.
set -u
case_name=$1

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAIL: $*"
  exit 1
}
need() {
  command -v "$1" >/dev/null 2>&1 || skip "$1 is not installed (Debian package $2)"
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The long options of the companion's own help, from its table of options
# (the lines that start with one): the man page and every completion must
# know each of them.
help_options() {
  "$1" --help 2>&1 | grep -oE -- '^ +(-[a-z], )?--[a-z][a-z-]*' | grep -oE -- '--[a-z-]+' | sort -u
}

modes="apr months payment principal"
formats="csv json svg text"

case "$case_name" in
  metainfo)
    file=$2 src=$3 version=$4 homepage=${5:-} screenshot=${6:-} developer=${7:-}
    need appstreamcli appstream
    # What the validator may say about this listing alone: that an address
    # the build was not given is missing, and, before AppStream 1.0 brought
    # the developer's tag, that it does not know it.
    allowed=()
    [ -n "$homepage" ] || allowed+=(url-homepage-missing)
    [ -n "$developer" ] || allowed+=(developer-id-missing)
    [ "$(appstreamcli --version | grep -oE '[0-9]+' | head -1)" != 0 ] || allowed+=("unknown-tag developer")
    out=$(appstreamcli validate --no-net --pedantic --no-color "$file" 2>&1)
    grep -q 'Validation' <<<"$out" || fail "appstreamcli: $out"
    said=$(grep '^[EWIP]:' <<<"$out" | grep -vxE "[WI]: [^ ]+: ($(
      IFS='|'
      echo "${allowed[*]:-none}"
    ))")
    [ -z "$said" ] || fail "appstreamcli: $out"
    grep -qF '<id>io.github.zelvaro.korvane</id>' "$file" || fail "the id is not io.github.zelvaro.korvane"
    launch=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "$file")
    [ -f "$src/packaging/$launch" ] || fail "the launchable $launch is not the shipped desktop entry"
    for tag in '<project_license>MIT</project_license>' '<metadata_license>MIT</metadata_license>' \
      '<content_rating type="oars-1.1"/>' '<name>The Zelvaro developers</name>'; do
      grep -qF "$tag" "$file" || fail "no $tag"
    done
    # Only the addresses the build was given, each where it belongs.
    if [ -n "$homepage" ]; then
      grep -qF "<url type=\"homepage\">$homepage</url>" "$file" || fail "no homepage $homepage"
    else
      grep -qF '<url' "$file" && fail "a homepage nobody gave: $(grep -F '<url' "$file")"
    fi
    if [ -n "$screenshot" ]; then
      grep -qF "<image>$screenshot</image>" "$file" || fail "no screenshot $screenshot"
    else
      grep -qF '<screenshot' "$file" && fail "a screenshot nobody gave: $(grep -F '<image' "$file")"
    fi
    grep -qxF "  <developer${developer:+ id=\"$developer\"}>" "$file" || fail "not the developer id '$developer'"
    head -1 "$src/LICENSE" | grep -qx 'MIT License' || fail "LICENSE is not the MIT licence that the listing names"
    newest=$(grep -m1 -o '<release version="[^"]*"' "$file" | cut -d'"' -f2)
    [ "$newest" = "$version" ] || fail "the newest release is $newest, the project's version $version"
    ;;

  changelog)
    file=$2 version=$3 maintainer=$4
    need dpkg-parsechangelog dpkg-dev
    out=$(dpkg-parsechangelog -l "$file" -S Version 2>&1) || fail "dpkg-parsechangelog: $out"
    [ "$out" = "$version" ] || fail "the newest changelog entry is $out, the project's version $version"
    [ "$(dpkg-parsechangelog -l "$file" -S Source)" = korvane ] || fail "the changelog is not korvane's"
    out=$(dpkg-parsechangelog -l "$file" -S Maintainer)
    [ "$out" = "$maintainer" ] || fail "the changelog is signed by '$out', the package's maintainer is '$maintainer'"
    ;;

  man)
    src=$2 version=$3 cli=$4 korvane=$5
    need mandoc mandoc
    for page in korvane.1 korvane-cli.1; do
      file=$src/packaging/man/$page
      out=$(mandoc -T lint -W warning "$file" 2>&1)
      [ -z "$out" ] || fail "mandoc: $out"
      grep -q "^\.TH [A-Z-]* 1 [0-9-]* \"Zelvaro $version\" " "$file" || fail "$page does not name version $version"
    done
    text=$(mandoc -T ascii "$src/packaging/man/korvane-cli.1" | col -b)
    for option in $(help_options "$cli") -h --version --help --format --batch --jobs; do
      grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" || fail "korvane-cli(1) does not document $option"
    done
    for word in $modes $formats 'CR LF' 'EXIT STATUS' EXAMPLES; do
      grep -qF -- "$word" <<<"$text" || fail "korvane-cli(1) does not mention $word"
    done
    for code in 0 1 2 3; do
      sed -n '/^EXIT STATUS/,/^[A-Z]/p' <<<"$text" | grep -qE "^ +$code +[A-Z]" || fail "exit code $code is not described"
    done
    text=$(mandoc -T ascii "$src/packaging/man/korvane.1" | col -b)
    for option in $(help_options "$korvane"); do
      grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<<"$text" || fail "korvane(1) does not document $option"
    done
    ;;

  bash)
    src=$2 cli=$3
    # complete WORDS... CURRENT: what the completion offers for the last word.
    complete_words() {
      bash -c '. "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _korvane_cli; printf "%s\n" "${COMPREPLY[@]}" | sort' \
        bash "$src/packaging/completions/korvane-cli.bash" "$@"
    }
    cases=(
      # words                         expected offers
      "korvane-cli --solve ''|$modes"
      "korvane-cli --solve p|payment principal"
      "korvane-cli --format ''|$formats"
      "korvane-cli --format=s|svg"
      "korvane-cli --format = j|json"
      "korvane-cli --apr ''|"
    )
    for row in "${cases[@]}"; do
      words=${row%%|*} want=${row#*|}
      eval "set -- $words"
      got=$(complete_words "$@" | tr '\n' ' ')
      [ "${got% }" = "$want" ] || fail "after '$words' offered '${got% }', expected '$want'"
    done
    touch "$work/loans.csv" "$work/loans.txt"
    for option in --output --batch; do
      got=$(complete_words korvane-cli "$option" "$work/loans." | tr '\n' ' ')
      [ "$got" = "$work/loans.csv $work/loans.txt " ] || fail "after $option offered '$got', not the files"
    done
    offered=$(complete_words korvane-cli --)
    for option in $(help_options "$cli"); do
      grep -qx -- "$option" <<<"$offered" || fail "does not offer $option"
    done
    ;;

  fish)
    src=$2 cli=$3
    need fish fish
    # Fish makes its configuration and data folders even with --no-config:
    # here, not in the home folder.
    complete_line() {
      XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data \
        fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$src/packaging/completions/korvane-cli.fish" "$1" |
        cut -f1 | sort | tr '\n' ' '
    }
    got=$(complete_line "korvane-cli --solve ")
    [ "$got" = "$modes " ] || fail "after --solve offered '$got'"
    got=$(complete_line "korvane-cli --format ")
    [ "$got" = "$formats " ] || fail "after --format offered '$got'"
    touch "$work/loans.csv"
    got=$(complete_line "korvane-cli --batch $work/loans.")
    [ "$got" = "$work/loans.csv " ] || fail "after --batch offered '$got', not the file"
    offered=$(complete_line "korvane-cli --" | tr ' ' '\n')
    for option in $(help_options "$cli"); do
      grep -qx -- "$option" <<<"$offered" || fail "does not offer $option"
    done
    ;;

  zsh)
    src=$2 cli=$3
    need zsh zsh
    file=$src/packaging/completions/_korvane-cli
    head -1 "$file" | grep -qx '#compdef korvane-cli' || fail "the first line does not name korvane-cli"
    out=$(zsh -n "$file" 2>&1) || fail "zsh: $out"
    here=$(cd "$(dirname "$0")" && pwd)
    # complete_line LINE: the candidates offered at the end of LINE, sorted.
    complete_line() {
      rm -f "$work/offers" "$work/offers.done"
      timeout 30 zsh -f "$here/zsh_complete.zsh" "$src/packaging/completions" "$work/offers" "$1" ||
        fail "zsh completed nothing for '$1'"
      grep -v '^$' "$work/offers" | sort -u | tr '\n' ' '
    }
    got=$(complete_line "korvane-cli --solve ")
    [ "$got" = "$modes " ] || fail "after --solve offered '$got'"
    got=$(complete_line "korvane-cli --format=")
    [ "$got" = "$formats " ] || fail "after --format= offered '$got'"
    touch "$work/loans.csv"
    for option in --output --batch; do
      got=$(complete_line "korvane-cli $option $work/loans.")
      grep -qw loans.csv <<<"$got" || fail "after $option offered '$got', not the file"
    done
    offered=$(complete_line "korvane-cli --" | tr ' ' '\n')
    for option in $(help_options "$cli"); do
      grep -qx -- "$option" <<<"$offered" || fail "does not offer $option"
    done
    ;;

  staging)
    build=$2
    stage=$work/stage
    out=$(cmake --install "$build" --prefix "$stage" 2>&1) || fail "cmake --install: $out"
    files=(
      bin/korvane
      bin/korvane-cli
      share/applications/korvane.desktop
      share/metainfo/io.github.zelvaro.korvane.metainfo.xml
      share/icons/hicolor/scalable/apps/korvane.svg
      share/man/man1/korvane.1.gz
      share/man/man1/korvane-cli.1.gz
      share/bash-completion/completions/korvane-cli
      share/zsh/vendor-completions/_korvane-cli
      share/fish/vendor_completions.d/korvane-cli.fish
      share/doc/korvane/copyright
      share/doc/korvane/changelog.gz
    )
    for s in 16 24 32 48 64 128 256; do
      files+=("share/icons/hicolor/${s}x${s}/apps/korvane.png")
    done
    for f in "${files[@]}"; do
      [ -s "$stage/$f" ] || fail "the install lacks $f"
    done
    for f in bin/korvane bin/korvane-cli; do
      [ -x "$stage/$f" ] || fail "$f is not executable"
    done
    "$stage/bin/korvane-cli" --solve payment --principal 100000 --apr 6 --months 360 | grep -q 'Payment: 599.55' ||
      fail "the installed korvane-cli does not solve the example loan"
    gzip -t "$stage/share/man/man1/korvane-cli.1.gz" || fail "the man page is not a gzip file"
    grep -q 'License: Expat' "$stage/share/doc/korvane/copyright" || fail "the copyright file names no licence"
    extra=$(cd "$stage" && find . -type f | sed 's:^\./::' | grep -vxF -f <(printf '%s\n' "${files[@]}"))
    [ -z "$extra" ] || fail "the install holds files nothing asks for: $extra"
    ;;

  *)
    echo "unknown case $case_name" >&2
    exit 2
    ;;
esac
echo "passed"
