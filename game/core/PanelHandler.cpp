/*
 * Moves a panel on after a timer or a filled bar, armed in OnEnable and disarmed in OnDisable.
 * Where several mode flags are set, isDrag wins over isloading, and isloading over isGameloading.
 */
#include "game/core/PanelHandler.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/tween/UiTweens.h"
#include "game/world/camZoom.h"

namespace game {

// NaN, infinite and negative delays fall back to 3 seconds, while 0 is kept and means no wait.
float PanelHandler::Delay() const { return std::isfinite(delay) && delay >= 0 ? delay : 3.0f; }

void PanelHandler::SetZoom(bool on) {
    if (zoom) zoom->SetEnabled(on);
}

void PanelHandler::FillBar(void (PanelHandler::*done)()) {
    if (!fillBar) return;
    fill_ = engine::DOFillAmount(fillBar.Get(), 1, Delay());
    fill_.OnComplete(this, [this, done] {
        // The handle is cleared before the callback runs, because the callback may hide this panel
        // and so reach OnDisable, which kills whatever fill_ still holds.
        fill_ = {};
        (this->*done)();
    });
}

void PanelHandler::OnEnable() {
    if (isDrag) {
        SetZoom(true);
        Invoke("EnableNextPanel", Delay());
    } else if (isloading) {
        FillBar(&PanelHandler::EnableNextPanel);
    } else if (isGameloading) {
        FillBar(&PanelHandler::LoadGame);
    }
}

// A panel hidden before its time must not move the menu on or load later.
void PanelHandler::OnDisable() {
    fill_.Kill();
    fill_ = {};
    if (isDrag) {
        CancelInvoke("EnableNextPanel");
        SetZoom(false);
    } else if (isloading) {
        // FillBar tweens from the current amount up to 1, so a bar left part full would start the
        // next opening part way.
        if (fillBar) fillBar->SetFillAmount(0);
    }
}

void PanelHandler::EnableNextPanel() {
    if (nextPanel) {
        nextPanel->SetActive(true);
        // The old panel is hidden only when there is a next one, so an unset nextPanel doesn't
        // leave the menu blank.
        if (previousPanel) previousPanel->SetActive(false);
    }
    if (isDrag) SetZoom(false);
}

void PanelHandler::LoadGame() { engine::SceneManager::LoadScene(kGameSceneIndex); }

void PanelHandler::Register(engine::TypeRegistry& r) {
    r.Add<PanelHandler>("PanelHandler")
        .Field("zoom", &PanelHandler::zoom)
        .Field("isDrag", &PanelHandler::isDrag)
        .Field("nextPanel", &PanelHandler::nextPanel)
        .Field("previousPanel", &PanelHandler::previousPanel)
        .Field("delay", &PanelHandler::delay)
        .Field("isloading", &PanelHandler::isloading)
        .Field("isGameloading", &PanelHandler::isGameloading)
        .Field("fillBar", &PanelHandler::fillBar)
        .Method("EnableNextPanel", &PanelHandler::EnableNextPanel)
        .Method("LoadGame", &PanelHandler::LoadGame);
}

} // namespace game
