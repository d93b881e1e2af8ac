#!/bin/sh
# The desktop frame on a virtual display with Mesa's software GL, 1280 x 720: for each
# gameplay scene, the frame's own work (p50/p90, from the player's --stats), the swap and
# the player's peak resident memory. Usage: bench/desktop_frame.sh BUILD_DIR [SECONDS]
set -eu
build=${1:?usage: bench/desktop_frame.sh BUILD_DIR [SECONDS]}
after=${2:-6}
bin="$build/catgame"
[ -x "$bin" ] || { echo "desktop_frame: no $bin; build first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "desktop_frame: xvfb-run is not installed" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "desktop_frame: /usr/bin/time is not installed (apt-get install time)" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# A later run's stored state: past the first-run screens, the opening cut-scene and the consent form.
printf 'pref set FirstOpen 1\npref set StartCut 1\npref set ConsentAd 1\nframes 2\n' >"$data/prefs.script"
ASAN_OPTIONS=detect_leaks=0 "$bin" --headless --data-dir "$data/prefs" --script "$data/prefs.script" >/dev/null

# "frames N  p50 X ms  p90 Y ms ..." after a prefix: "X Y".
p50p90() { sed -n "s/.*\] $1frames [0-9]*  p50 \([0-9.]*\) ms  p90 \([0-9.]*\) ms.*/\1 \2/p" "$data/out"; }

for scene in 2 3 4; do
    rm -rf "$data/run"
    cp -R "$data/prefs" "$data/run"
    if ! xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks=0 /usr/bin/time -f "rss %M" "$bin" --mute --data-dir "$data/run" \
        --scene "$scene" --stats --verbose --screenshot "$data/shot.png" --after "$after" >"$data/out" 2>&1; then
        echo "desktop_frame: scene $scene failed:" >&2
        tail -n 20 "$data/out" >&2
        exit 1
    fi
    work=$(p50p90 "work ")
    swap=$(p50p90 "swap ")
    rss=$(sed -n 's/^rss \([0-9]*\)$/\1/p' "$data/out")
    [ -n "$work" ] && [ -n "$rss" ] || { echo "desktop_frame: scene $scene printed no figures" >&2; exit 1; }
    set -- $work $swap
    printf 'desktop frame scene %s  work p50 %s ms  p90 %s ms  swap p50 %s ms  rss %s KB\n' \
        "$scene" "$1" "$2" "${3:-?}" "$rss"
done
