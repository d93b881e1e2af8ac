/*
 * Draws the ads, store screens, toast and consent dialog over the game, and decides which of them
 * takes a press. Drawing and press handling get their buttons and banners from the same rect
 * functions, so a changed rect moves the picture and its hit area together. Sizes are written for
 * a 720-pixel-high screen and multiplied by Scale. No state is kept here: each call asks the
 * services what is showing.
 */
#include "app/desktop/ServicesOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "services/bridge/AndroidBridge.h"
#include "services/consent/ConsentSdk.h"
#include "services/store/Store.h"
#include "services/sandbox/Sandbox.h"

namespace app::desktop {
namespace {

// The rect is x, y, width, height from the bottom-left corner, and points on its edges count as
// inside.
bool Inside(glm::vec2 p, glm::vec4 r) { return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.z && p.y <= r.y + r.w; }
// Density-independent pixels against a 720-pixel-high reference screen.
float Scale(int height) { return height > 0 ? float(height) / 720.0f : 1.0f; }

std::string Title(const std::string& format) {
    if (format == "interstitial") return "Interstitial ad";
    if (format == "rewarded") return "Rewarded ad";
    if (format == "app_open") return "App-open ad";
    return "Ad";
}

constexpr double kToastSeconds = 3;

// Rounds to the nearest whole number, so 0.996 already reads 100%.
std::string Percent(double progress) { return std::to_string(int(std::lround(progress * 100))) + "%"; }

void AddProgressBar(DrawList& list, glm::vec4 r, double progress) {
    list.Add(RectDraw{r, {0.25f, 0.27f, 0.33f, 1}, "", FillNone, 1, 0, true});
    // The fill uses the track's own rect and shows only a fraction of it; clamping keeps odd
    // progress values from drawing outside the track.
    list.Add(RectDraw{r, {0.2f, 0.75f, 0.45f, 1}, "", FillHorizontal, float(std::clamp(progress, 0.0, 1.0)), 0, true});
}

// The store's screens: the immediate update over everything, the flexible download's bar, the restart prompt.
void AddStoreScreens(DrawList& list, int width, int height, float s) {
    // Taken once so that the view, status and progress drawn in one frame belong together. A view
    // not handled below adds nothing.
    services::StoreScreenState store = services::StoreScreen::Current();
    float w = float(width), h = float(height);
    if (store.view == services::StoreView::Immediate) {
        list.Add(RectDraw{{0, 0, w, h}, {0.96f, 0.97f, 0.98f, 1}, "", FillNone, 1, 0, true});
        list.Add(TextDraw{{0, h / 2 + 60 * s, w, 70 * s}, "Updating Cat Mischief", 40 * s, {0.1f, 0.12f, 0.18f, 1}, 4});
        std::string status = store.status == services::UpdateStatus::Downloading ? "Downloading... " + Percent(store.progress)
                             : store.status == services::UpdateStatus::Installing ? "Installing..."
                             : store.status == services::UpdateStatus::Installed  ? "Update installed"
                                                                                 : "Getting the update ready...";
        list.Add(TextDraw{{0, h / 2 - 20 * s, w, 50 * s}, status, 24 * s, {0.3f, 0.32f, 0.4f, 1}, 4});
        AddProgressBar(list, {w / 2 - 240 * s, h / 2 - 60 * s, 480 * s, 14 * s}, store.progress);
    } else if (store.view == services::StoreView::Flexible) {
        // Hangs from the top edge: at 1280x720 it covers x 420 to 860 and y 600 to 664.
        glm::vec4 r{w / 2 - 220 * s, h - 120 * s, 440 * s, 64 * s};
        list.Add(RectDraw{r, {0.1f, 0.12f, 0.18f, 0.92f}, "", FillNone, 1, 0, true});
        std::string text = store.status == services::UpdateStatus::Downloaded ? "Update downloaded"
                                                                               : "Downloading update... " + Percent(store.progress);
        list.Add(TextDraw{{r.x, r.y + 26 * s, r.z, 34 * s}, text, 18 * s, {1, 1, 1, 1}, 4});
        // Inset by 20 on the left, so the width shrinks by 40 to leave the same margin on the
        // right.
        AddProgressBar(list, {r.x + 20 * s, r.y + 12 * s, r.z - 40 * s, 8 * s}, store.progress);
    } else if (store.view == services::StoreView::RestartPrompt) {
        list.Add(RectDraw{{0, 0, w, h}, {0, 0, 0, 0.6f}, "", FillNone, 1, 0, true});
        glm::vec4 panel{w / 2 - 300 * s, h / 2 - 130 * s, 600 * s, 260 * s};
        list.Add(RectDraw{panel, {0.97f, 0.97f, 0.97f, 1}, "", FillNone, 1, 0, true});
        list.Add(TextDraw{{panel.x, panel.y + 170 * s, panel.z, 60 * s}, "An update has just been downloaded.", 26 * s,
                          {0.1f, 0.1f, 0.15f, 1}, 4});
        list.Add(TextDraw{{panel.x, panel.y + 120 * s, panel.z, 40 * s}, "Restart the game to install it.", 20 * s,
                          {0.3f, 0.3f, 0.35f, 1}, 4});
        // Lies inside the panel: at 1280x720 the button covers x 530 to 750 and y 250 to 310, the
        // panel x 340 to 940 and y 230 to 490. Moving one means checking the other.
        glm::vec4 b = RestartButtonRect(width, height);
        list.Add(RectDraw{b, {0.2f, 0.5f, 0.95f, 1}, "", FillNone, 1, 0, true});
        list.Add(TextDraw{b, "RESTART", 22 * s, {1, 1, 1, 1}, 4});
    }
}

void AddToast(DrawList& list, int width, float s) {
    const auto& toast = services::AndroidBridge::CurrentToast();
    double age = services::Sandbox::Now() - toast.shownAt;
    // A negative age means the toast is stamped later than the sandbox clock now reads; it stays
    // hidden until the clock catches up.
    if (toast.text.empty() || age < 0 || age > kToastSeconds) return;
    glm::vec4 r{float(width) / 2 - 300 * s, 90 * s, 600 * s, 54 * s};
    list.Add(RectDraw{r, {0.1f, 0.1f, 0.12f, 0.9f}, "", FillNone, 1, 0, true});
    list.Add(TextDraw{r, toast.text, 18 * s, {1, 1, 1, 1}, 4});
}

} // namespace

glm::vec4 RestartButtonRect(int width, int height) {
    float s = Scale(height);
    return {float(width) / 2 - 110 * s, float(height) / 2 - 110 * s, 220 * s, 60 * s};
}

// Starts centred, then lets the position name override each axis. "left" and "right" may stand
// anywhere in the name, but "top" and "bottom" count only at its start; a name with none of them
// stays in the middle. A width of zero or less means the full screen width. For example,
// "bottom_right" with 320 x 50 on a 1280x720 screen gives x 960, y 0.
glm::vec4 BannerRect(const std::string& pos, int w, int h, int width, int height) {
    float s = Scale(height);
    float bw = (w > 0 ? float(w) * s : float(width)), bh = float(h) * s;
    float x = (float(width) - bw) / 2, y = (float(height) - bh) / 2;
    if (pos.find("left") != std::string::npos) x = 0;
    if (pos.find("right") != std::string::npos) x = float(width) - bw;
    if (pos.rfind("top", 0) == 0) y = float(height) - bh;
    if (pos.rfind("bottom", 0) == 0) y = 0;
    return {x, y, bw, bh};
}

glm::vec4 AdCloseRect(int width, int height) {
    float s = Scale(height);
    // The offset of 90 less the size of 70 leaves a 20-unit margin to the top and right edges.
    return {float(width) - 90 * s, float(height) - 90 * s, 70 * s, 70 * s};
}

glm::vec4 ConsentButtonRect(bool agree, int width, int height) {
    float s = Scale(height);
    float w = 240 * s, h = 64 * s;
    // Leaves a gap of 40 around the screen's centre line: at 1280x720 the refusing button covers x
    // 380 to 620 and the agreeing one x 660 to 900. The gap also ensures that one press cannot hit
    // both.
    float cx = float(width) / 2 + (agree ? 20 * s : -20 * s - w);
    return {cx, float(height) / 2 - 150 * s, w, h};
}

void AddServicesOverlay(DrawList& list, int width, int height) {
    float s = Scale(height);
    for (auto& b : services::AdScreen::Banners()) {
        if (!b.visible) continue;
        glm::vec4 r = BannerRect(b.position, b.width, b.height, width, height);
        list.Add(RectDraw{r, {0.93f, 0.93f, 0.9f, 1}, "", FillNone, 1, 0, true});
        // A loaded banner shows its ad label even if its failed flag is set, since loaded is
        // tested first.
        std::string label = b.loaded ? "Ad (" + b.network + " " + b.format + ")" : b.failed ? "no ad" : "loading ad...";
        list.Add(TextDraw{r, label, 16 * s, b.loaded ? glm::vec4{0.15f, 0.15f, 0.2f, 1} : glm::vec4{0.55f, 0.55f, 0.6f, 1}, 4});
    }
    if (const services::FullScreenAd* ad = services::AdScreen::Current()) {
        list.Add(RectDraw{{0, 0, float(width), float(height)}, {0.05f, 0.06f, 0.1f, 0.96f}, "", FillNone, 1, 0, true});
        list.Add(TextDraw{{0, float(height) / 2, float(width), 80 * s}, Title(ad->format), 48 * s, {1, 1, 1, 1}, 4});
        list.Add(TextDraw{{0, float(height) / 2 - 60 * s, float(width), 40 * s}, ad->network + " · " + ad->unit, 20 * s,
                          {0.7f, 0.75f, 0.85f, 1}, 4});
        if (ad->rewarded) {
            // Seconds left until the reward. With rewardAfter 5 and the ad shown 1.2 s ago, 3.8
            // remain and the text rounds up to 4, so it does not read 0 while time is left. The
            // max keeps it at 0 if the reward is not yet marked as given when time runs out.
            double left = ad->rewardAfter - (services::Sandbox::Now() - ad->shownAt);
            std::string text = ad->rewardGiven || !ad->pays ? (ad->pays ? "Reward earned" : "No reward")
                                                              : "Reward in " + std::to_string(int(std::ceil(std::max(0.0, left)))) + " s";
            list.Add(TextDraw{{0, float(height) / 2 - 130 * s, float(width), 50 * s}, text, 30 * s, {1, 0.85f, 0.3f, 1}, 4});
        }
        glm::vec4 c = AdCloseRect(width, height);
        list.Add(RectDraw{c, {0.85f, 0.85f, 0.85f, 1}, "", FillNone, 1, 0, true});
        list.Add(TextDraw{c, "X", 36 * s, {0.1f, 0.1f, 0.1f, 1}, 4});
    }
    AddStoreScreens(list, width, height, s);
    AddToast(list, width, s);
    // Added last, after the ads, store screens and toast.
    if (services::ConsentDialog::Showing()) {
        list.Add(RectDraw{{0, 0, float(width), float(height)}, {0, 0, 0, 0.6f}, "", FillNone, 1, 0, true});
        glm::vec4 panel{float(width) / 2 - 320 * s, float(height) / 2 - 190 * s, 640 * s, 380 * s};
        list.Add(RectDraw{panel, {0.97f, 0.97f, 0.97f, 1}, "", FillNone, 1, 0, true});
        list.Add(TextDraw{{panel.x, panel.y + 270 * s, panel.z, 80 * s}, "Your privacy", 36 * s, {0.1f, 0.1f, 0.15f, 1}, 4});
        list.Add(TextDraw{{panel.x + 30 * s, panel.y + 110 * s, panel.z - 60 * s, 150 * s},
                          "We and our partners use data to show ads that suit you. You can change your mind at any time.",
                          20 * s, {0.2f, 0.2f, 0.25f, 1}, 4});
        for (bool agree : {false, true}) {
            glm::vec4 b = ConsentButtonRect(agree, width, height);
            list.Add(RectDraw{b, agree ? glm::vec4{0.2f, 0.5f, 0.95f, 1} : glm::vec4{0.8f, 0.8f, 0.82f, 1}, "", FillNone, 1, 0, true});
            list.Add(TextDraw{b, agree ? "Consent" : "Do not consent", 22 * s, agree ? glm::vec4{1, 1, 1, 1} : glm::vec4{0.1f, 0.1f, 0.1f, 1}, 4});
        }
    }
}

bool HandleServicesOverlayPress(glm::vec2 p, int width, int height) {
    // Blocking screens are asked first and each swallows the press, even when it misses their
    // buttons, so nothing reaches the game behind them. The flexible download bar is not blocking:
    // it falls to the default case and the press goes on to the checks below.
    switch (services::StoreScreen::Current().view) {
    case services::StoreView::Immediate: return true; // the store holds the screen
    case services::StoreView::RestartPrompt:
        if (Inside(p, RestartButtonRect(width, height))) services::StoreScreen::Restart();
        return true;
    default: break;
    }
    if (services::ConsentDialog::Showing()) {
        for (bool agree : {false, true})
            if (Inside(p, ConsentButtonRect(agree, width, height))) services::ConsentDialog::Answer(agree);
        return true; // the dialog is modal
    }
    if (const services::FullScreenAd* ad = services::AdScreen::Current()) {
        // Closing a rewarded ad before its countdown ends forfeits the reward.
        if (Inside(p, AdCloseRect(width, height))) services::AdScreen::Close(!ad->rewarded);
        else services::AdScreen::Click(ad->network + ":" + ad->format);
        return true;
    }
    // The first visible banner in list order that contains the point takes the press. Returning
    // right after the click also means the list is not walked further once the service has been
    // called.
    for (auto& b : services::AdScreen::Banners())
        if (b.visible && Inside(p, BannerRect(b.position, b.width, b.height, width, height))) {
            services::AdScreen::Click(b.network + ":" + b.format);
            return true;
        }
    // Nothing on the overlay was hit, so the caller may pass the press to the game.
    return false;
}

} // namespace app::desktop
