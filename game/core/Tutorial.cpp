#include "game/core/Tutorial.h"

namespace game {

engine::Ref<Tutorial> Tutorial::instance;

void Tutorial::Awake() { instance = this; }

void Tutorial::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void Tutorial::ShowMsg(const std::string&) {}
void Tutorial::DisableTutorial() {}

} // namespace game
