#pragma once
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class camZoom;

// Makes a menu panel move on by itself: a drag panel after its delay (with the camera's
// pan and zoom on meanwhile), a loading panel when its bar is full, a game-loading panel
// by loading build index 2.
class PanelHandler : public engine::Component {
public:
    engine::Ref<camZoom> zoom;
    bool isDrag = false;
    engine::Ref<engine::GameObject> nextPanel;
    engine::Ref<engine::GameObject> previousPanel;
    float delay = 3;
    bool isloading = false;
    bool isGameloading = false;
    engine::Ref<engine::Image> fillBar;

    void OnEnable() override;
    void OnDisable() override;
    void EnableNextPanel();
    void LoadGame();

    static constexpr int kGameSceneIndex = 2;
    static void Register(engine::TypeRegistry& r);

private:
    float Delay() const;
    void FillBar(void (PanelHandler::*done)());
    void SetZoom(bool on);
    engine::Tween fill_;
};

} // namespace game
