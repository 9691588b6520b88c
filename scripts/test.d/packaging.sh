#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that Korvan installs and packages like a desktop program: the installed tree and its
# launcher, metainfo and icons, the icon renderer's edge cases, and the Debian package unpacked
# into a clean root, where the binary must find its libraries and start.
# Takes an already built tree: KORVAN_BUILD_DIR (default build).
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
build=$(realpath "${KORVAN_BUILD_DIR:-build}")
app_id=com.korvan.Korvan
icon_sizes=(16 32 48 64 128)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/log
passed=0
failed=0

pass() {
    echo "  ok    $1"
    passed=$((passed + 1))
}
fail() {
    echo "  FAIL  $1"
    [[ -s $log ]] && sed 's/^/        /' "$log"
    failed=$((failed + 1))
}
# check DESCRIPTION COMMAND...: the command's output goes to $log and is shown on failure.
check() {
    local what=$1
    shift
    if "$@" >"$log" 2>&1; then pass "$what"; else fail "$what"; fi
}

# --- predicates, each printing what it saw
max_alpha() { convert "$1" -format '%[fx:maxima.a]' info:; }
png_is() { # FILE SIZE: a SIZE x SIZE PNG with at least one visible pixel
    file -b "$1"
    file -b "$1" | grep -q "^PNG image data, $2 x $2," && [[ $(max_alpha "$1") != 0 ]]
}
is_svg() { file -b "$1" | grep -q SVG; }
desktop_key() { sed -n "s/^$2=//p" "$1"; }
validates_silently() { # desktop-file-validate exits 0 on warnings and hints: any output fails
    local out
    out=$(desktop-file-validate "$1" 2>&1) && echo "$out" && [[ -z $out ]]
}
names_korvan_utility() {
    grep -qx "Name=Korvan" "$1" && grep -qx "Categories=Utility;FileTools;" "$1"
}
metainfo_matches() {
    grep -q "<id>$app_id</id>" "$1" &&
        grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$1"
}
renders() { # SVG SIZE PNG: succeeds and leaves a visible picture
    "$render" "$1" "$2" "$3" && [[ $(max_alpha "$3") != 0 ]]
}
refused() { # SVG SIZE PNG: fails and writes nothing
    ! "$render" "$1" "$2" "$3" && [[ ! -e $3 ]]
}
centred() { # a 2:1 drawing at 32 px fills rows 8 to 23 only
    "$render" "$1" 32 "$2" &&
        [[ $(convert "$2" -format '%[fx:p{16,4}.a] %[fx:p{16,16}.a] %[fx:p{0,16}.a]' info:) == \
            "0 1 1" ]]
}
field_is() { [[ $(dpkg-deb -f "$deb" "$1") == "$2" ]]; }
maintainer_and_description() {
    dpkg-deb -f "$deb" Maintainer Description
    [[ $(dpkg-deb -f "$deb" Maintainer) == *"<"*@*">" ]] &&
        (($(dpkg-deb -f "$deb" Description | wc -l) > 1))
}
# Qt Svg also carries the SVG icon and image plugins, which the program loads at run time.
from_shlibdeps() {
    [[ $depends == *libqt6widgets6* && $depends == *libqt6svg6* && $depends == *libc6* ]]
}
# Every dependency must name a real package; the ones here are all installed on this machine.
dependencies_installed() {
    local clause alt name found
    local -a clauses alternatives
    IFS=, read -ra clauses <<<"$depends"
    for clause in "${clauses[@]}"; do
        found=0
        IFS='|' read -ra alternatives <<<"$clause"
        for alt in "${alternatives[@]}"; do
            name=$(sed -E 's/\(.*\)//; s/:any//; s/ //g' <<<"$alt")
            dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'ok installed' && found=1
        done
        ((found)) || {
            echo "not installed: $clause"
            return 1
        }
    done
}
is_stripped() { file -b "$1" | grep -q ', stripped'; }
libraries_found() {
    local out
    out=$(ldd "$1") && echo "$out" && ! grep -q 'not found' <<<"$out"
}
# The program runs until its window closes, so being stopped by timeout means it started. It may
# change nothing outside $work/start, where it starts.
starts_offscreen() {
    local rc=0
    mkdir -p "$work/start"
    (cd "$work/start" && env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen \
        timeout 3 bash "$repo/tests/support/confined.sh" "$work/start" "$1") || rc=$?
    echo "exit status $rc"
    ((rc == 124))
}
build_deb() { (cd "$build" && cpack -G DEB -B "$work/pkg"); }
# lintian exits 0 on warnings unless told otherwise; info and pedantic tags are shown, not failed.
lintian_clean() { lintian --fail-on error,warning --display-level '>=info' "$1"; }
# man's own warnings (groff's) go to standard error; any of them fails.
man_renders() {
    local out
    out=$(MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null) && echo "$out" && [[ -z $out ]] &&
        MANWIDTH=80 man -l "$1" 2>/dev/null | grep -q '^NAME'
}
has_release() { # METAINFO VERSION: a dated release entry, and nothing pedantic about releases
    local out
    out=$(appstreamcli validate --pedantic --no-net "$1" 2>&1) && echo "$out" &&
        ! grep -q 'releases-' <<<"$out" &&
        grep -Eq "<release version=\"$2\" date=\"[0-9]{4}-[0-9]{2}-[0-9]{2}\"" "$1"
}

# check_tree PREFIX: the files a desktop needs, under one installation prefix.
check_tree() {
    local prefix=$1 share=$1/share size
    local desktop=$share/applications/$app_id.desktop metainfo=$share/metainfo/$app_id.metainfo.xml
    check "bin/korvan is an executable" test -x "$prefix/bin/korvan"
    check "launcher $app_id.desktop is installed" test -f "$desktop"
    check "metainfo $app_id.metainfo.xml is installed" test -f "$metainfo"
    check "scalable icon is the SVG" is_svg "$share/icons/hicolor/scalable/apps/$app_id.svg"
    for size in "${icon_sizes[@]}"; do
        check "icon ${size}x${size} is a $size px PNG with visible pixels" \
            png_is "$share/icons/hicolor/${size}x${size}/apps/$app_id.png" "$size"
    done
    [[ -f $desktop && -f $metainfo ]] || return 0
    check "desktop-file-validate reports nothing" validates_silently "$desktop"
    check "appstreamcli validate --no-net passes" appstreamcli validate --no-net "$metainfo"
    check "launcher Exec names the installed binary" \
        test -x "$prefix/bin/$(desktop_key "$desktop" Exec)"
    check "launcher Icon names the installed icon" test "$(desktop_key "$desktop" Icon)" = "$app_id"
    check "launcher is named Korvan, in Utility and FileTools" names_korvan_utility "$desktop"
    check "metainfo id and launchable match the launcher" metainfo_matches "$metainfo"
}

echo "-- install tree (cmake --install $build)"
check "cmake --install to a fresh prefix" cmake --install "$build" --prefix "$work/install"
check_tree "$work/install"

echo "-- icon renderer"
render=$build/packaging/korvan_iconrender
cat >"$work/wide.svg" <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20" viewBox="0 0 40 20">
  <rect width="40" height="20" fill="#c00000"/>
</svg>
EOF
cat >"$work/text.svg" <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <text x="2" y="24" font-size="24" fill="#000000">K</text>
</svg>
EOF
echo '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32"/>' \
    >"$work/blank.svg"
echo 'not an svg' >"$work/broken.svg"
check "a wide drawing is centred, not stretched" centred "$work/wide.svg" "$work/wide.png"
check "text renders without a display" renders "$work/text.svg" 32 "$work/text.png"
check "an unreadable SVG fails and writes nothing" refused "$work/broken.svg" 16 "$work/b.png"
check "a drawing that shows nothing fails" refused "$work/blank.svg" 16 "$work/blank.png"
check "a size out of range is refused" refused "$work/wide.svg" 0 "$work/zero.png"

echo "-- Debian package (cpack -G DEB in $build)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
check "cpack -G DEB builds the package" build_deb
deb=$(find "$work/pkg" -maxdepth 1 -name 'korvan_*.deb' 2>/dev/null | head -n 1)
if [[ -z $deb ]]; then
    fail "no korvan_*.deb was built"
else
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "   $(basename "$deb"), $(stat -c %s "$deb") bytes"
    echo "   Depends: $depends"
    check "package name korvan" field_is Package korvan
    check "version $version-1" field_is Version "$version-1"
    check "section utils" field_is Section utils
    check "maintainer and description are filled in" maintainer_and_description
    check "dependencies come from the binary (shlibdeps), Qt Svg among them" from_shlibdeps
    check "every dependency is a package installed here" dependencies_installed
    check "recommends the Wayland platform plugin and the fallback font" \
        field_is Recommends "qt6-wayland, fonts-liberation2 | fonts-liberation"
    check "lintian reports no error and no warning" lintian_clean "$deb"

    root=$work/root
    check "dpkg-deb -x into a clean root" dpkg-deb -x "$deb" "$root"
    check_tree "$root/usr"
    check "appstreamcli validate-tree passes on the package root" \
        appstreamcli validate-tree --no-net "$root"
    check "the packaged binary is stripped" is_stripped "$root/usr/bin/korvan"
    check "the manual page korvan(1) renders without warnings" \
        man_renders "$root/usr/share/man/man1/korvan.1.gz"
    check "metainfo has the dated release $version" \
        has_release "$root/usr/share/metainfo/$app_id.metainfo.xml" "$version"
    check "ldd finds every library of the packaged binary" libraries_found "$root/usr/bin/korvan"
    check "the packaged binary starts under the offscreen platform (runs 3 s)" \
        starts_offscreen "$root/usr/bin/korvan"
fi

echo "packaging: $passed passed, $failed failed"
((failed == 0))
