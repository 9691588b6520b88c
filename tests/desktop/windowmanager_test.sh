#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Korvan under a real window manager: openbox on its own Xvfb, driven by real X input through
# xdotool. The main window's frame is centred once openbox has framed it. The dialogs and message
# boxes are transient for the main window and stay above it while it is used; a window the user
# minimised comes back, at its size, centred, on top and with the focus, when its button is
# pressed again or when the main window closes; Alt with a letter that is no access key leaves
# every text box as it was, and the run renames with the boxes' texts. With --small-screen: on an
# 800 x 600 screen scaled by 1.5, with panels' margins, every window larger than the available
# area has its frame's top-left corner at the area's.
# Usage: windowmanager_test.sh KORVAN_BINARY [--small-screen]. Exits 77 (skipped) where a tool
# is missing, and fails instead in CI (CI=true).
set -uo pipefail
korvan=$(realpath "$1")
small_screen=${2:-}
confined=$(realpath "$(dirname "$0")/../support/confined.sh")
source "$(dirname "$0")/../support/checks.sh"
timeout_s=${KORVAN_WM_TIMEOUT:-30}
if [[ $small_screen == --small-screen ]]; then
    screen_w=800
    screen_h=600
    # The room openbox keeps free at the top and the left, as panels there would.
    margin_top=24
    margin_left=42
    scale=1.5
else
    screen_w=1100
    screen_h=820
    margin_top=0
    margin_left=0
    scale=1
fi

for tool in Xvfb openbox xdotool xprop xwininfo xclip; do
    command -v "$tool" >/dev/null || missing "$tool is not installed"
done

work=$(mktemp -d)
# The run below renames real files: the program may change nothing outside $work.
if ! bash "$confined" "$work" true; then
    rm -rf "$work"
    missing "no private mount namespace to confine the program in"
fi
pids=()
cleanup() {
    # The program first, then the window manager, then the server they talk to.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
# A test run that is stopped still cleans up.
trap 'exit 1' INT TERM HUP

# --- the server and the window manager
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp \
    >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec {display_fd}>&-
if ! wait_for "$timeout_s" test -s "$work/display"; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
fi
export DISPLAY=:$(head -n1 "$work/display")
# The packaged configuration, not whatever the machine's user has.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data
# The packaged configuration with the margins above: they make the available area.
mkdir -p "$XDG_CONFIG_HOME/openbox"
sed "/<margins>/,/<\/margins>/ {s|<top>0</top>|<top>$margin_top</top>|
    s|<left>0</left>|<left>$margin_left</left>|}" /etc/xdg/openbox/rc.xml \
    >"$XDG_CONFIG_HOME/openbox/rc.xml"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
managing() { xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
if ! wait_for "$timeout_s" managing; then
    echo "openbox did not start:"
    cat "$work/openbox.log"
    exit 1
fi

# xdotool's own waiting has no time limit, and xwininfo asked about no window waits for a click.
xdo() { timeout 20 xdotool "$@"; }
xwininfo() { timeout 20 "$(type -P xwininfo)" "$@"; }

# --- what the test reads of a window, all from the X server and the window manager
window_named() { xdo search --name "^$1\$" 2>/dev/null | head -n1; }
visible_named() { xdo search --onlyvisible --name "^$1\$"; }
hex() { printf '0x%x' "$1"; }
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
map_state() { xwininfo -id "$1" | sed -n 's/.*Map State: //p'; }
focused() { [[ $(xdo getwindowfocus) == "$1" && $(xdo getactivewindow) == "$1" ]]; }
on_top() {
    local stacking
    stacking=$(xprop -root -notype _NET_CLIENT_LIST_STACKING)
    [[ ${stacking##* } == "$(hex "$1")" ]]
}
shown() { [[ $(map_state "$1") == IsViewable && $(wm_state "$1") == Normal ]]; }
iconic() { [[ $(map_state "$1") == IsUnMapped && $(wm_state "$1") == Iconic ]]; }
in_front() { shown "$1" && focused "$1" && on_top "$1"; }
# The client area's top-left corner on the screen, and its size: X Y W H.
client_rect() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}'
}
# The window as the window manager frames it: X Y W H.
frame_rect() {
    local x y w h left right top bottom
    read -r x y w h < <(client_rect "$1")
    IFS=', ' read -r left right top bottom < <(xprop -id "$1" -notype _NET_FRAME_EXTENTS |
        sed 's/.*= //')
    echo $((x - left)) $((y - top)) $((w + left + right)) $((h + top + bottom))
}
framed() { xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; }
# centred WINDOW [W H]: framed (at W x H when given), with margins that differ by a pixel at most.
centred() {
    local x y w h
    framed "$1" || return 1
    read -r x y w h < <(frame_rect "$1")
    if (($# == 3)); then ((w == $2 && h == $3)) || return 1; fi
    local dx=$((screen_w - w - 2 * x)) dy=$((screen_h - h - 2 * y))
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}
# Closed or hidden: no longer viewable, or no longer there.
unmapped() { [[ $(map_state "$1") != IsViewable ]]; }
describe() {
    echo "map $(map_state "$1"), WM_STATE $(wm_state "$1"), frame $(frame_rect "$1")," \
        "focus $(xdo getwindowfocus), active $(xdo getactivewindow 2>/dev/null)," \
        "top of stack $(xprop -root -notype _NET_CLIENT_LIST_STACKING | sed 's/.* //')" \
        "(window $(hex "$1") = $1)"
}

# Mouse and keyboard, as a user works them.
click_at() { # WINDOW X Y: a left click at this point of the window's client area
    local x y w h
    read -r x y w h < <(client_rect "$1")
    xdo mousemove $((x + $2)) $((y + $3)) click 1
}
# Activated as from the taskbar; asked again while the window manager is still busy with it.
activate() { wait_for "$timeout_s" activated "$1"; }
activated() { xdo windowactivate "$1" >/dev/null 2>&1 && wait_for 2 focused "$1"; }
# The whole text of the focused box, copied through the clipboard.
box_text() {
    local mark="korvan-test-$RANDOM"
    # The mark must own the clipboard before the copy, or it could take it over afterwards.
    printf %s "$mark" | xclip -selection clipboard -i -loops 1 >/dev/null 2>&1 &
    pids+=($!)
    clipboard_is() { [[ $(xclip -selection clipboard -o 2>/dev/null) == "$1" ]]; }
    copied() { local text; text=$(xclip -selection clipboard -o) && [[ $text != "$mark" ]]; }
    wait_for "$timeout_s" clipboard_is "$mark"
    xdo key ctrl+a ctrl+c
    wait_for "$timeout_s" copied
    xclip -selection clipboard -o 2>/dev/null
}

# Positions in the main window's client area.
name_list=(40 240)
select_button=(304 260)
rename_button=(304 328)
quit_button=(304 372)
about_button=(320 428)
declare -A box_at=([filter]="316 73" [prefix]="308 145" [start]="308 185" [increment]="308 225")
declare -A box_text_at_start=([filter]='*.*' [prefix]=UNTITLED [start]=0001 [increment]=0001)

# --- the program, in a directory of its own
mkdir "$work/files"
touch "$work/files/"{a,b,c}.txt
# No session bus: the test starts none, and one started on demand would outlive the test (and
# cannot start at all where only $work is writable).
(cd "$work/files" && exec bash "$confined" "$work" env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb \
    QT_SCALE_FACTOR="$scale" \
    XDG_RUNTIME_DIR="$work" DBUS_SESSION_BUS_ADDRESS=disabled: "$korvan") \
    >"$work/korvan.log" 2>&1 &
korvan_pid=$!
pids+=("$korvan_pid")

if ! wait_for "$timeout_s" visible_named "Korvan 1.33d"; then
    echo "the main window did not come up:"
    cat "$work/korvan.log"
    exit 1
fi
main=$(window_named "Korvan 1.33d")
wait_for "$timeout_s" focused "$main" || fail "the main window has the focus at start" \
    "$(describe "$main")"

if [[ $small_screen == --small-screen ]]; then
    echo "Windows larger than the available area of a small screen"
    # The available area: X Y W H (of the first desktop; openbox gives each the same).
    read -r ax ay aw ah _ < <(xprop -root -notype _NET_WORKAREA | sed 's/.*= //; s/,/ /g')
    ((ax == margin_left && ay == margin_top)) ||
        fail "openbox leaves its margins free" "$(xprop -root _NET_WORKAREA)"
    # placed_in_area WINDOW: the frame starts inside the area, and where it is larger than the
    # area, at the area's start, a pixel of rounding allowed.
    placed_in_area() {
        local x y w h
        read -r x y w h < <(frame_rect "$1")
        ((x >= ax && y >= ay && (w <= aw || x <= ax + 1) && (h <= ah || y <= ay + 1)))
    }
    check_placed() { # NAME WINDOW
        if wait_for "$timeout_s" placed_in_area "$2"; then
            pass "$1: frame $(frame_rect "$2") from the area's $ax $ay $aw $ah"
        else
            fail "$1 has its frame's top-left in the area $ax $ay $aw $ah" "$(describe "$2")"
        fi
    }
    check_placed "the main window" "$main"
    xdo key alt+a
    wait_for "$timeout_s" visible_named "About Korvan"
    about=$(window_named "About Korvan")
    check_placed "the About window" "$about"
    # It covers the main window.
    activate "$about" && xdo key Escape
    activate "$main"
    # The design's positions in the main window, scaled as the program is.
    click_at "$main" $((name_list[0] * 3 / 2)) $((name_list[1] * 3 / 2))
    xdo key ctrl+a
    click_at "$main" $((select_button[0] * 3 / 2)) $((select_button[1] * 3 / 2))
    xdo key alt+r
    wait_for "$timeout_s" visible_named "EXTENSION FILE NAME"
    check_placed "the extension dialog" "$(window_named "EXTENSION FILE NAME")"
    ((failed == 0)) || { echo "$failed failed"; exit 1; }
    echo "all passed"
    exit 0
fi

# Framed some time after it was shown, the main window is placed again by its frame.
if wait_for "$timeout_s" centred "$main"; then
    pass "the main window, framed, is centred: frame $(frame_rect "$main")"
else
    fail "the main window's frame is centred on the ${screen_w} x ${screen_h} screen" \
        "$(describe "$main")"
fi

echo "Alt with a key in the main window's boxes, RENAME disabled"
for box in filter prefix start increment; do
    read -r bx by <<<"${box_at[$box]}"
    click_at "$main" "$bx" "$by"
    xdo key End alt+r alt+e alt+x alt+shift+k alt+1
    text=$(box_text)
    if [[ $text == "${box_text_at_start[$box]}" ]]; then
        pass "the $box box still holds \"$text\""
    else
        fail "the $box box holds \"$text\", not \"${box_text_at_start[$box]}\""
    fi
done

# AltGr is no Alt: it types as it always does.
read -r bx by <<<"${box_at[prefix]}"
click_at "$main" "$bx" "$by"
xdo key End ISO_Level3_Shift+q
text=$(box_text)
if [[ $text == UNTITLEDq ]]; then
    pass "AltGr with a key still types: \"$text\""
else
    fail "AltGr+q in the prefix box gives \"$text\", not \"UNTITLEDq\""
fi
xdo key End BackSpace

# stays_above NAME WINDOW click|activate|modal: the window is transient for the main window, and
# stays above it once the main window is active again, by a click on its title bar or as from
# the taskbar; the main window then has the focus, unless the window is modal (a click on the
# title bar), which keeps it.
transient_for() { xprop -id "$1" -notype WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p'; }
above_main() { # WINDOW: later than the main window in the stacking order, bottom to top
    local window seen_main=0
    for window in $(xprop -root -notype _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
        [[ $window == "$(hex "$main")" ]] && seen_main=1
        [[ $window == "$(hex "$1")" ]] && return $((!seen_main))
    done
    return 1
}
stays_above() {
    local owner
    owner=$(transient_for "$2")
    if [[ $owner == "$(hex "$main")" ]]; then
        pass "$1 is transient for the main window"
    else
        fail "$1 is transient for ${owner:-no window}, not the main window $(hex "$main")"
    fi
    local x y w h has_focus=$main
    if [[ $3 == activate ]]; then
        activate "$main"
    else
        read -r x y w h < <(frame_rect "$main")
        xdo mousemove $((x + w / 2)) $((y + 8)) click 1
        [[ $3 == modal ]] && has_focus=$2
        wait_for "$timeout_s" focused "$has_focus"
    fi
    if focused "$has_focus" && above_main "$2" && shown "$2"; then
        pass "$1 stays above the main window; $(hex "$has_focus") has the focus"
    else
        fail "$1 stays above the active main window" "$(describe "$2")" \
            "stacking $(xprop -root -notype _NET_CLIENT_LIST_STACKING)"
    fi
    activate "$2"
}

echo "RENAME and the extension dialog"
click_at "$main" "${name_list[@]}"
xdo key ctrl+a
click_at "$main" "${select_button[@]}"
xdo key alt+r
if ! wait_for "$timeout_s" visible_named "EXTENSION FILE NAME"; then
    fail "Alt+R opens the extension dialog"
    exit 1
fi
extension=$(window_named "EXTENSION FILE NAME")
check_front() { # NAME WINDOW W H
    if wait_for "$timeout_s" in_front "$2" &&
        wait_for "$timeout_s" centred "$2" "$3" "$4"; then
        pass "$1: shown, on top, focused, $3 x $4 and centred"
    else
        fail "$1" "$(describe "$2")"
    fi
}
check_front "the extension dialog opens" "$extension" 639 309
stays_above "the extension dialog" "$extension" click

# The window minimised where it stands, as from its title bar or the taskbar. Openbox
# minimises the window it is transient for with it, and brings both back with that one.
minimise() {
    xdo windowminimize "$1"
    if wait_for "$timeout_s" iconic "$1" && wait_for "$timeout_s" iconic "$main"; then
        pass "$(hex "$1") minimised, and the main window with it"
    else
        fail "the window manager minimises $(hex "$1") and the main window" "$(describe "$1")" \
            "$(describe "$main")"
    fi
}
# The main window brought back as from the taskbar, and with it the window just minimised;
# openbox takes a moment more for that, and a click at once can go astray. The dialog, above the
# main window, covers its buttons: they are pressed by their access keys.
restore_main() {
    activate "$main" || fail "the main window comes back" "$(describe "$main")"
    sleep 0.3
}
minimise "$extension"
restore_main
xdo key alt+r
check_front "RENAME brings the minimised extension dialog back" "$extension" 639 309

xdo key End alt+e alt+r alt+x alt+shift+k alt+a
text=$(box_text)
if [[ $text == '*' ]]; then
    pass "the extension box still holds \"*\""
else
    fail "the extension box holds \"$text\", not \"*\""
fi
xdo key Return
expected="UNTITLED0001.txt UNTITLED0002.txt UNTITLED0003.txt"
on_disk() { [[ $(cd "$work/files" && echo *) == "$expected" ]]; }
if wait_for "$timeout_s" on_disk; then
    pass "Proceed renamed the files to $expected"
else
    fail "the files are $(cd "$work/files" && echo *), not $expected"
fi

echo "A message box"
# A negative increment that would number the files below zero: the box that warns of it.
activate "$main"
click_at "$main" "${name_list[@]}"
xdo key ctrl+a
click_at "$main" "${select_button[@]}"
read -r bx by <<<"${box_at[increment]}"
click_at "$main" "$bx" "$by"
xdo key ctrl+a
xdo type -- -1
xdo key alt+r
wait_for "$timeout_s" visible_named "EXTENSION FILE NAME"
activate "$(window_named "EXTENSION FILE NAME")"
xdo key alt+p
warning=" *INVALID INCREMENT VALUE"
if wait_for "$timeout_s" visible_named "$warning"; then
    warning_box=$(window_named "$warning")
    stays_above "the increment warning" "$warning_box" modal
    xdo key Return
    if wait_for "$timeout_s" unmapped "$warning_box"; then
        pass "Enter closes the warning"
    else
        fail "Enter closes the warning" "$(describe "$warning_box")"
    fi
else
    fail "Proceed with the increment -1 warns"
fi
click_at "$main" "$bx" "$by"
xdo key ctrl+a
xdo type 0001

echo "ABOUT and the About window"
activate "$main"
click_at "$main" "${about_button[@]}"
wait_for "$timeout_s" visible_named "About Korvan"
about=$(window_named "About Korvan")
check_front "ABOUT opens the About window" "$about" 640 480
# It covers the main window's title bar: the main window is activated as from the taskbar.
stays_above "the About window" "$about" activate
minimise "$about"
restore_main
xdo key alt+a
check_front "ABOUT brings the minimised About window back" "$about" 640 480

# --- a minimised dialog and its button in the main window, pressed as a user presses it
# comes_back_by_its_button NAME WINDOW BUTTON_X BUTTON_Y: the dialog, dragged aside so that the
# button is in view, is minimised as from its title bar (openbox takes the main window with it);
# the main window is brought back as from the taskbar and the button clicked. The dialog is then
# in view, above the main window, with the focus.
comes_back_by_its_button() {
    xdo windowmove "$2" $((screen_w - 200)) $((screen_h - 150))
    minimise "$2"
    activate "$main" || fail "the main window comes back" "$(describe "$main")"
    sleep 0.3
    click_at "$main" "$3" "$4"
    if wait_for "$timeout_s" viewable "$2" && wait_for "$timeout_s" above_main "$2" &&
        wait_for "$timeout_s" focused "$2"; then
        pass "$1 comes back in view, above the main window, focused"
    else
        fail "$1 comes back when its button is pressed" "$(describe "$2")" \
            "stacking $(xprop -root -notype _NET_CLIENT_LIST_STACKING)"
    fi
}
viewable() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
not_visible_named() { ! visible_named "$1"; }
echo "A minimised dialog comes back by its button in the main window"
# The About window, open from above, is dragged aside first: it covers the main window too.
xdo windowmove "$about" $((screen_w - 200)) $((screen_h - 150))
activate "$main"
xdo key alt+r
if wait_for "$timeout_s" visible_named "EXTENSION FILE NAME"; then
    extension=$(window_named "EXTENSION FILE NAME")
    activate "$extension"
    # The state the user leaves it in: a text of their own, the focus in the box.
    xdo key ctrl+a
    xdo type -- '*.kept'
    comes_back_by_its_button "the extension dialog" "$extension" "${rename_button[@]}"
    text=$(box_text)
    if [[ $text == '*.kept' ]]; then
        pass "the extension box has the focus and still holds \"$text\""
    else
        fail "the extension box holds \"$text\" with the focus, not \"*.kept\""
    fi
    xdo key Escape
    wait_for "$timeout_s" not_visible_named "EXTENSION FILE NAME" ||
        fail "Escape closes the extension dialog"
else
    fail "Alt+R opens the extension dialog again"
fi
comes_back_by_its_button "the About window" "$about" "${about_button[@]}"

# Under openbox a window cannot stay minimised while the one it is transient for is shown: the
# dialogs are in view when the main window closes, and stay.
echo "The main window closes while the other windows are open"
# The About window, which covers the main window, dragged aside as a user would.
xdo windowmove "$about" $((screen_w - 200)) $((screen_h - 150))
activate "$main"
click_at "$main" "${name_list[@]}"
click_at "$main" "${select_button[@]}"
click_at "$main" "${rename_button[@]}"
wait_for "$timeout_s" visible_named "EXTENSION FILE NAME"
extension=$(window_named "EXTENSION FILE NAME")
activate "$main"
xdo key alt+q
gone() { ! xwininfo -id "$1" >/dev/null 2>&1; }
wait_for "$timeout_s" gone "$main" || fail "QUIT closes the main window" "$(describe "$main")"
for window in "$extension" "$about"; do
    if wait_for "$timeout_s" shown "$window"; then
        pass "$(xprop -id "$window" -notype WM_NAME | sed 's/.*= //') stays in view"
    else
        fail "$(hex "$window") stays when the main window closes" "$(describe "$window")"
    fi
done
for window in "$extension" "$about"; do
    activate "$window" && xdo key Escape
done
ended() { # gone, or a zombie waiting for wait
    [[ ! -e /proc/$korvan_pid/stat || $(cut -d' ' -f3 "/proc/$korvan_pid/stat") == Z ]]
}
if wait_for "$timeout_s" ended; then
    wait "$korvan_pid"
    status=$?
    if ((status == 0)); then
        pass "the program ends with its last window"
    else
        fail "the program ended with status $status" "$(cat "$work/korvan.log")"
    fi
else
    fail "the program ends with its last window" "still running with its windows: $(xdo search --onlyvisible --name . 2>&1 | tr "\n" " ")"
fi

((failed == 0)) || { echo "$failed failed"; exit 1; }
echo "all passed"
