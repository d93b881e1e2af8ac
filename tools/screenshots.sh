#!/bin/sh
# Makes the README's screenshots in docs/ with the desktop player on a virtual display:
# the home screen, each menu screen (reached with --press), the menu at full screen and a
# gameplay scene with a chosen cat. Usage: tools/screenshots.sh [BUILD_DIR]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build/dev"}
bin="$build/catgame"
[ -x "$bin" ] || { echo "screenshots: no $bin; build first" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "screenshots: xvfb-run is not installed" >&2; exit 1; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
home=GameManager/Canvas/HomeScreen/MenuButtons

# Stored state for a shot: KEY VALUE pairs written by the headless runner.
prefs() {
    rm -rf "$data/prefs"
    echo "frames 2" >"$data/prefs.script" # the entry scene starts (a first launch's coins), then the shot's state
    while [ $# -gt 1 ]; do echo "pref set $1 $2" >>"$data/prefs.script"; shift 2; done
    ASAN_OPTIONS=detect_leaks=0 "$bin" --headless --data-dir "$data/prefs" --script "$data/prefs.script" >/dev/null
}
# The pictures show a player who answered the consent form long ago.
sed 's/^  status: required .*/  status: not_required/' "$root/content/sandbox/default.yaml" >"$data/shots.yaml"
shoot() { # OUT AFTER SCREEN [ARGS...]
    out=$1 after=$2 screen=$3
    shift 3
    xvfb-run -a -s "-screen 0 ${screen}x24" env LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy \
        ASAN_OPTIONS=detect_leaks=0 "$bin" --screenshot "$out" --after "$after" --mute \
        --data-dir "$data/prefs" --sandbox "$data/shots.yaml" "$@"
    echo "wrote $out"
}
mkdir -p "$root/docs"
d="$root/docs"
prefs
shoot "$d/menu.png" 2 1280x720 --scene 1
prefs CatCoins 1200 FirstSelection 1
shoot "$d/menu_cats.png" 2 1280x720 --scene 1 --press $home/Cats --press "CatSelection/Content/Names/Pick 5"
shoot "$d/menu_grannies.png" 2 1280x720 --scene 1 --press $home/Grannies --press GrannySelection/Content/Next
shoot "$d/menu_shop.png" 2 1280x720 --scene 1 --press $home/Shop --press Shop/Content/Panel/Hats/Items/ShopHat2 \
    --press Shop/Content/Panel/Collars/Items/ShopCollar2 --press Shop/Content/Panel/Bracelets/Items/ShopBracelet4
shoot "$d/menu_profile.png" 2 1280x720 --scene 1 --press $home/Profile --press "Profile/NamePage/Box/Names/Name 2"
shoot "$d/menu_avatar.png" 3 1280x720 --scene 1 --press $home/Profile --press "Profile/NamePage/Box/Names/Name 2" \
    --press Profile/NamePage/Box/Use
shoot "$d/menu_explore.png" 2 1280x720 --scene 1 --press $home/Explore
shoot "$d/menu_rate.png" 2 1280x720 --scene 1 --press $home/Rate --press RatePanel/Box/Stars/Star4
shoot "$d/menu_fullscreen.png" 2 1920x1080 --fullscreen --scene 1
shoot "$d/menu_cats_fullscreen.png" 2 1920x1080 --fullscreen --scene 1 --press $home/Cats --press "CatSelection/Content/Names/Pick 2"
prefs
shoot "$d/menu_showcase.png" 1.2 1280x720 --scene 1 --press $home/Cats
# A later run: past the opening cut-scene and the onboarding pages.
prefs PlayerCat 5 PlayerCat5 1 PlayerGranny 1 PlayerGranny1 1 StartCut 1 FirstOpen 1
shoot "$d/play.png" 3 1280x720 --scene 2
