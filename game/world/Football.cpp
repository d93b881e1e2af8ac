/*
 * Switches the two goalkeepers' animators on and off together. Other code reaches the goal through
 * `instance`, which is set in Start.
 */
#include "game/world/Football.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace game {

engine::Ref<Football> Football::instance;

void Football::Register(engine::TypeRegistry& r) {
    r.Add<Football>("Football")
        .Field("goalKeeper1", &Football::goalKeeper1)
        .Field("goalKeeper2", &Football::goalKeeper2)
        .Method("EnableGoalKeeper", &Football::EnableGoalKeeper)
        .Method("DisableGoalKeeper", &Football::DisableGoalKeeper);
}

// Overwrites without a check, so the last goal to start is the one `instance` refers to.
void Football::Start() { instance = this; }

void Football::EnableGoalKeeper() {
    engine::Log::Info("Goalkeepers moving");
    // Each keeper is tested separately, so a goal with only one assigned still works.
    if (goalKeeper1) goalKeeper1->SetEnabled(true);
    if (goalKeeper2) goalKeeper2->SetEnabled(true);
}

void Football::DisableGoalKeeper() {
    engine::Log::Info("Goalkeepers still");
    if (goalKeeper1) goalKeeper1->SetEnabled(false);
    if (goalKeeper2) goalKeeper2->SetEnabled(false);
}

} // namespace game
