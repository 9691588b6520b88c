#!/usr/bin/env bash
# Korvan under a real window manager: openbox on its own Xvfb, driven by real X input through
# xdotool. A window the user minimised comes back, at its size, centred, on top and with the
# focus, when its button is pressed again or when the main window closes; Alt with a letter that
# is no access key leaves every text box as it was, and the run renames with the boxes' texts.
# Usage: windowmanager_test.sh KORVAN_BINARY. Exits 77 (skipped) where a tool is missing, and
# fails instead in CI (CI=true).
set -uo pipefail
korvan=$(realpath "$1")
confined=$(realpath "$(dirname "$0")/../support/confined.sh")
source "$(dirname "$0")/../support/missing.sh"
timeout_s=${KORVAN_WM_TIMEOUT:-30}
screen_w=1100
screen_h=820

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

failed=0
fail() {
    echo "  FAIL  $1"
    shift
    for line in "$@"; do echo "        $line"; done
    failed=$((failed + 1))
}
pass() { echo "  ok    $1"; }

# wait_for SECONDS COMMAND...: true once the command succeeds, false when the time is up.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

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
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
managing() { xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }
if ! wait_for "$timeout_s" managing; then
    echo "openbox did not start:"
    cat "$work/openbox.log"
    exit 1
fi

# xdotool's own waiting has no time limit.
xdo() { timeout 20 xdotool "$@"; }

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
# at_size_and_centred WINDOW W H: framed at W x H, with margins that differ by a pixel at most.
at_size_and_centred() {
    local x y w h
    read -r x y w h < <(frame_rect "$1")
    ((w == $2 && h == $3)) || return 1
    local dx=$((screen_w - w - 2 * x)) dy=$((screen_h - h - 2 * y))
    ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
}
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
activate() { xdo windowactivate "$1" >/dev/null 2>&1 && wait_for "$timeout_s" focused "$1"; }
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
        wait_for "$timeout_s" at_size_and_centred "$2" "$3" "$4"; then
        pass "$1: shown, on top, focused, $3 x $4 and centred"
    else
        fail "$1" "$(describe "$2")"
    fi
}
check_front "the extension dialog opens" "$extension" 639 309

# The window minimised where it stands, as from its title bar or the taskbar.
minimise() {
    xdo windowminimize "$1"
    wait_for "$timeout_s" iconic "$1" || fail "the window manager minimises $(hex "$1")" \
        "$(describe "$1")"
}
minimise "$extension"
activate "$main"
click_at "$main" "${rename_button[@]}"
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

echo "ABOUT and the About window"
activate "$main"
click_at "$main" "${about_button[@]}"
wait_for "$timeout_s" visible_named "About Korvan"
about=$(window_named "About Korvan")
check_front "ABOUT opens the About window" "$about" 640 480
minimise "$about"
activate "$main"
click_at "$main" "${about_button[@]}"
check_front "ABOUT brings the minimised About window back" "$about" 640 480

echo "The main window closes while the other windows are minimised"
activate "$main"
click_at "$main" "${name_list[@]}"
click_at "$main" "${select_button[@]}"
click_at "$main" "${rename_button[@]}"
wait_for "$timeout_s" visible_named "EXTENSION FILE NAME"
extension=$(window_named "EXTENSION FILE NAME")
xdo windowminimize "$extension"
xdo windowminimize "$about"
if ! wait_for "$timeout_s" iconic "$extension" || ! wait_for "$timeout_s" iconic "$about"; then
    fail "the window manager minimises both" "$(describe "$extension")" "$(describe "$about")"
fi
activate "$main"
click_at "$main" "${quit_button[@]}"
for window in "$extension" "$about"; do
    if wait_for "$timeout_s" shown "$window"; then
        pass "$(xprop -id "$window" -notype WM_NAME | sed 's/.*= //') is back in view"
    else
        fail "$(hex "$window") comes back when the main window closes" "$(describe "$window")"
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
