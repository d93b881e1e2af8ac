#!/bin/sh
# Makes docs/menu.png (the first screen after ~2 s) and docs/play.png (a gameplay scene) with
# the desktop player on a virtual display. Usage: tools/screenshots.sh [BUILD_DIR] [PLAY_SCENE]
# PLAY_SCENE is the build index of a gameplay scene (default 1, or 0 when the build list has one scene).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/dev"}
bin="$build/catgame"
[ -x "$bin" ] || { echo "screenshots: no $bin; build first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "screenshots: xvfb-run is not installed" >&2; exit 1; }
scenes=$(grep -c '^ *- ' "$root/content/build.yaml" || true)
play=${2:-$([ "${scenes:-0}" -gt 1 ] && echo 1 || echo 0)}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

shoot() { # OUT AFTER [ARGS...]
    out=$1 after=$2
    shift 2
    rm -rf "$data/prefs"
    # A later run's play screen: past the opening cut-scene and the onboarding pages.
    [ "$out" = "$root/docs/play.png" ] && printf 'pref set StartCut 1\npref set FirstOpen 1\n' >"$data/later.script" &&
        ASAN_OPTIONS=detect_leaks=0 "$bin" --headless --data-dir "$data/prefs" --script "$data/later.script" >/dev/null
    xvfb-run -a -s "-screen 0 1280x720x24" env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks=0 "$bin" --screenshot "$out" --after "$after" --mute \
        --data-dir "$data/prefs" "$@"
    echo "wrote $out"
}
mkdir -p "$root/docs"
shoot "$root/docs/menu.png" 2
shoot "$root/docs/play.png" 3 --scene "$play"
