#!/bin/bash
# Both faces, with and without 3D, at a frozen time of day (21:08:37), read
# back from the screen: the bevelled frame, the background, the 12 o'clock
# mark, the hands (drawn by XOR over the dial) and the digital text. The
# pictures go to docs/screenshots for the README.
source "$(dirname "$0")/lib.sh"
e2e_init "$@"

# An afternoon hour: the analog hour hand points at 9, the digital text is in
# 12-hour form, "9:08:37".
HOUR=21 MINUTE=8 SECOND=37
FROZEN="2026-01-01 21:08:37"
TEXT="9:08:37"

# Default colours as the screen shows them (rrggbb).
BACKGROUND=c0c0c0 HILIGHT=808080 SHADOW=ffffff FACE=808080 HOURMARK=ffff00
NUMBERS=808080 TEXTHILIGHT=ffffff TEXTSHADOW=000000
FACEHILIGHT=ffffff FACESHADOW=000000
# The hands are XORed onto the dial with the dial's colour folded into the
# pen, so over the dial each shows its own colour: red, blue and white.
HOURHAND_ON_FACE=ff0000 MINUTEHAND_ON_FACE=0000ff SECONDHAND_ON_FACE=ffffff

mapfile -t FAKE < <(faketime_env "$FROZEN")

# client_rect NAME: finds the client area inside the X window from the
# frame's corners (the light edge starts the top-left, the dark edge ends the
# bottom-right); sets L T W H in screen coordinates.
client_rect() {
    local i j
    for ((i = 0; i < 4; i++)); do
        [ "$(pixel "$1" $((WX + i)) $((WY + i)))" = "$HILIGHT" ] && break
    done
    for ((j = 0; j < 4; j++)); do
        [ "$(pixel "$1" $((WX + WW - 1 - j)) $((WY + WH - 1 - j)))" = "$SHADOW" ] && break
    done
    if [ $i -ge 4 ] || [ $j -ge 4 ]; then
        soft_fail "no bevelled frame at the window's corners (top-left #$(pixel "$1" "$WX" "$WY"), bottom-right #$(pixel "$1" $((WX + WW - 1)) $((WY + WH - 1))))"
        i=0 j=0
    fi
    [ $i -eq $j ] || soft_fail "the frame is not centred in the window: inset $i at the top-left, $j at the bottom-right"
    L=$((WX + i)) T=$((WY + i)) W=$((WW - i - j)) H=$((WH - i - j))
    log "client area ($L,$T) ${W}x${H} (inset $i from the window)"
}

check_frame() {
    local n=$1 r=$((L + W - 1)) b=$((T + H - 1)) mx=$((L + W / 2)) my=$((T + H / 2))
    expect_pixel "$n" "$L" "$my" "$HILIGHT" "outer left edge (Hilight)"
    expect_pixel "$n" $((L + 1)) "$my" "$HILIGHT" "inner left edge (Hilight)"
    expect_pixel "$n" "$mx" "$T" "$HILIGHT" "outer top edge (Hilight)"
    expect_pixel "$n" "$mx" $((T + 1)) "$HILIGHT" "inner top edge (Hilight)"
    expect_pixel "$n" "$r" "$T" "$HILIGHT" "top-right corner (Hilight)"
    expect_pixel "$n" "$r" "$my" "$SHADOW" "outer right edge (Shadow)"
    expect_pixel "$n" $((r - 1)) "$my" "$SHADOW" "inner right edge (Shadow)"
    expect_pixel "$n" "$mx" "$b" "$SHADOW" "outer bottom edge (Shadow)"
    expect_pixel "$n" "$mx" $((b - 1)) "$SHADOW" "inner bottom edge (Shadow)"
    expect_pixel "$n" "$L" "$b" "$SHADOW" "bottom-left corner (Shadow)"
    expect_pixel "$n" $((L + 3)) $((T + 3)) "$BACKGROUND" "background inside the frame"
    expect_pixel "$n" $((r - 3)) $((b - 3)) "$BACKGROUND" "background, bottom-right"
}

# hand_point VALUE K LENGTH FRACTION: the point FRACTION of the way along a
# hand (angle VALUE * pi/K - pi/2 from 3 o'clock, clockwise), relative to
# the centre, cut toward zero.
hand_point() {
    awk -v v="$1" -v k="$2" -v len="$3" -v f="$4" 'BEGIN {
        pi = 3.141592653589793; a = v * (pi / k) - pi / 2
        printf "%d %d\n", int(len * f * cos(a)), int(len * f * sin(a)) }'
}

check_hand() {
    local n=$1 what=$2 v=$3 k=$4 len=$5 colour=$6 dx dy
    read -r dx dy < <(hand_point "$v" "$k" "$len" 0.5)
    near_colour "$n" $((CX + dx)) $((CY + dy)) "$colour" &&
        ok "$what: #$colour half way out" ||
        soft_fail "$what: no #$colour near ($((CX + dx)),$((CY + dy))), half way along the hand (found #$(pixel "$n" $((CX + dx)) $((CY + dy))))"
    near_colour "$n" $((CX - dx)) $((CY - dy)) "$colour" &&
        soft_fail "$what: #$colour also on the opposite side of the centre"
    read -r dx dy < <(hand_point "$v" "$k" $((len - 2)) 1)
    near_colour "$n" $((CX + dx)) $((CY + dy)) "$colour" &&
        ok "$what: #$colour at the tip" ||
        soft_fail "$what: no #$colour near its tip ($((CX + dx)),$((CY + dy))), found #$(pixel "$n" $((CX + dx)) $((CY + dy)))"
    read -r dx dy < <(hand_point "$v" "$k" $((len + 4)) 1)
    near_colour "$n" $((CX + dx)) $((CY + dy)) "$colour" &&
        soft_fail "$what: #$colour beyond its tip at ($((CX + dx)),$((CY + dy))): the hand is too long"
}

analog_checks() {
    local n=$1 threeD=$2
    CX=$((L + W / 2)) CY=$((T + H / 2))
    local min=$W
    [ $H -lt $W ] && min=$H
    local c=$(((min - 8) / 2))
    log "dial centre ($CX,$CY), radius $c"
    local mark_y=$((CY - c + (c / 8 + c / 4) / 2))
    expect_pixel "$n" "$CX" "$mark_y" "$HOURMARK" "12 o'clock mark (HourMark)"
    expect_pixel "$n" "$CX" $((CY + c / 2)) "$FACE" "dial (Face)"
    expect_pixel "$n" $((CX - c + c / 8 + 3)) "$CY" "$HOURMARK" "9 o'clock mark"
    expect_pixel "$n" $((CX + c - c / 8 - 3)) "$CY" "$HOURMARK" "3 o'clock mark"
    # The dial's rim, from outside in: the first colour after the background.
    # The dial leaves four pixels to the client's edge, two of them frame;
    # the walks start in the gap between.
    local top bottom
    top=$(first_in_line "$n" $((CX - 1)) $((CY - c - 2)) 0 1 6 "$BACKGROUND")
    bottom=$(first_in_line "$n" $((CX + 1)) $((CY + c + 1)) 0 -1 6 "$BACKGROUND")
    if [ "$threeD" = 1 ]; then
        [ "$top" = "$FACEHILIGHT" ] && ok "rim at the top is FaceHilight" || soft_fail "rim at the top is #$top, expected FaceHilight #$FACEHILIGHT"
        [ "$bottom" = "$FACESHADOW" ] && ok "rim at the bottom is FaceShadow" || soft_fail "rim at the bottom is #$bottom, expected FaceShadow #$FACESHADOW"
    else
        [ "$top" = "$FACE" ] && ok "no rim at the top" || soft_fail "dial edge at the top is #$top, expected the dial #$FACE"
        [ "$bottom" = "$FACE" ] && ok "no rim at the bottom" || soft_fail "dial edge at the bottom is #$bottom, expected the dial #$FACE"
    fi
    check_hand "$n" "hour hand at $HOUR" "$HOUR" 6 $((c - c / 2)) "$HOURHAND_ON_FACE"
    check_hand "$n" "minute hand at $MINUTE" "$MINUTE" 30 $((c - c / 8)) "$MINUTEHAND_ON_FACE"
    check_hand "$n" "second hand at $SECOND" "$SECOND" 30 $((c - c / 8)) "$SECONDHAND_ON_FACE"
}

digital_checks() {
    local n=$1 threeD=$2
    local x=$((L + 3)) y=$((T + 3)) w=$((W - 6)) h=$((H - 6))
    local numbers white black
    numbers=$(count_colour "$n" $x $y $w $h "$NUMBERS")
    white=$(count_colour "$n" $x $y $w $h "$TEXTHILIGHT")
    black=$(count_colour "$n" $x $y $w $h "$TEXTSHADOW")
    log "inside the frame: $numbers Numbers, $white TextHilight, $black TextShadow pixels"
    [ "$numbers" -ge 200 ] && ok "the text is drawn in Numbers" || soft_fail "only $numbers pixels of Numbers #$NUMBERS inside the frame"
    if [ "$threeD" = 1 ]; then
        # Only the slivers that the text itself leaves uncovered show.
        [ "$white" -ge 10 ] && ok "3D: TextHilight copy" || soft_fail "3D: only $white pixels of TextHilight #$TEXTHILIGHT"
        [ "$black" -ge 10 ] && ok "3D: TextShadow copy" || soft_fail "3D: only $black pixels of TextShadow #$TEXTSHADOW"
        # The text lies down-right of its hilight copy and up-left of its
        # shadow copy: the visible slivers touch the text on that side.
        local hl_dr hl_ul sh_ul sh_dr
        hl_dr=$(beside "$n" $x $y $w $h "$TEXTHILIGHT" 1 1 "$BACKGROUND")
        hl_ul=$(beside "$n" $x $y $w $h "$TEXTHILIGHT" -1 -1 "$BACKGROUND")
        sh_ul=$(beside "$n" $x $y $w $h "$TEXTSHADOW" -1 -1 "$BACKGROUND")
        sh_dr=$(beside "$n" $x $y $w $h "$TEXTSHADOW" 1 1 "$BACKGROUND")
        log "hilight pixels touching text down-right/up-left: $hl_dr/$hl_ul; shadow up-left/down-right: $sh_ul/$sh_dr"
        [ "$hl_dr" -gt "$hl_ul" ] && ok "TextHilight copy is up-left of the text" ||
            soft_fail "TextHilight copy is not up-left of the text"
        [ "$sh_ul" -gt "$sh_dr" ] && ok "TextShadow copy is down-right of the text" ||
            soft_fail "TextShadow copy is not down-right of the text"
    else
        [ "$white" -eq 0 ] && [ "$black" -eq 0 ] && ok "no 3D copies" ||
            soft_fail "without 3D there are $white TextHilight and $black TextShadow pixels"
    fi
    [ "$(count_colour "$n" $x $y $w $h "$HOURMARK")" -eq 0 ] || soft_fail "yellow (an hour mark?) on the digital face"
    # One run of inked columns per character; the colons are the narrow ones.
    local runs count narrow expected_narrow
    runs=$(ink_runs "$n" $x $y $w $h "$BACKGROUND")
    count=$(wc -l <<<"$runs")
    log "character widths: $(tr '\n' ' ' <<<"$runs")"
    if [ "$count" -eq ${#TEXT} ]; then
        ok "${#TEXT} characters, as in '$TEXT'"
        narrow=$(nl <<<"$runs" | sort -k2 -n | head -n 2 | awk '{ print $1 }' | sort -n | tr '\n' ' ')
        expected_narrow=$(awk -v t="$TEXT" 'BEGIN { for (i = 1; i <= length(t); i++) if (substr(t, i, 1) == ":") printf "%d ", i }')
        [ "$narrow" = "$expected_narrow" ] && ok "colons at characters $narrow" ||
            soft_fail "the narrowest characters are $narrow, expected the colons at $expected_narrow"
    else
        soft_fail "$count characters on the face, expected ${#TEXT} for '$TEXT'"
    fi
    # Centred: the text's bounding box has equal margins (within a pixel or
    # two of rounding and the 3D copies).
    local box bw bh bx by
    box=$(convert "$E2E_TMP/$n.png" -crop "${w}x${h}+${x}+${y}" +repage -bordercolor "#$BACKGROUND" -border 1 \
        -format '%@' info:)
    IFS='x+' read -r bw bh bx by <<<"$box"
    bx=$((bx - 1)) by=$((by - 1))
    log "text box ${bw}x${bh} at +$bx+$by inside ${w}x${h}"
    local left=$bx right=$((w - bx - bw)) top=$by bottom=$((h - by - bh))
    # The text is centred by its advance and line box, not by its ink, so the
    # side bearings of the first and last digits and the space above the
    # digits within the line shift the ink by a fraction of its height.
    local slack=$((bh / 6 > 3 ? bh / 6 : 3))
    near "$left" "$right" "$slack" && ok "centred across (margins $left, $right)" ||
        soft_fail "text not centred across: margins $left and $right"
    near "$top" "$bottom" "$slack" && ok "centred down (margins $top, $bottom)" ||
        soft_fail "text not centred down: margins $top and $bottom"
    [ "$bw" -ge $((w / 3)) ] || soft_fail "the text is only $bw of $w pixels wide: the font was not fitted"
}

# Table: face type, 3D, window size, picture.
for case in "1 0 200 200 analog" "1 1 200 200 analog-3d" "2 0 240 100 digital" "2 1 240 100 digital-3d"; do
    read -r type threeD width height picture <<<"$case"
    log "==== $picture: Type=$type 3DNumbers=$threeD ${width}x${height}"
    failed_before=$E2E_FAILED
    E2E_FAILED=0
    new_clock_profile Title=0 "Type=$type" "3DNumbers=$threeD" ShowSeconds=1 X=100 Y=100 "Width=$width" "Height=$height"
    start_mapped_clock "${FAKE[@]}"
    wait_outer 10 "$CLOCK_WIN" 100 100 "$width" "$height"
    settled_shot "$picture" "$CLOCK_WIN" 30 "$BACKGROUND"
    geometry "$CLOCK_WIN"
    client_rect "$picture"
    check "$picture: the frame"
    check_frame "$picture"
    check "$picture: the face"
    if [ "$type" = 1 ]; then analog_checks "$picture" "$threeD"; else digital_checks "$picture" "$threeD"; fi
    if [ "$E2E_FAILED" -eq 0 ]; then
        crop "$picture" "$OX" "$OY" "$OW" "$OH" "$E2E_TMP/$picture-window.png"
        publish_picture "$E2E_TMP/$picture-window.png" "$picture.png"
    else
        keep_artifact "$SHOT" "$picture-failed.png"
    fi
    [ "$failed_before" -ne 0 ] && E2E_FAILED=1
    net_close "$CLOCK_WIN"
    wait_exit "$CLOCK_PID" 15
done

e2e_finish
