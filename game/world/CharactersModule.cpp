/*
 * Gathers the registration of the world components into two functions, one for characters and
 * their sounds, one for mini-games and moving props. Each passes the registry on to the classes'
 * own Register.
 */
#include "engine/core/Reflection.h"
#include "game/world/AnimatorMotion.h"
#include "game/world/Baby.h"
#include "game/world/Baloon.h"
#include "game/world/BasketBallRack.h"
#include "game/world/CatAnim.h"
#include "game/world/DrawShapes.h"
#include "game/world/Football.h"
#include "game/world/GrannyHitRandomSound.h"
#include "game/world/MoleGame.h"
#include "game/world/Mouse.h"
#include "game/world/MouseMachine.h"
#include "game/world/MusicChangeonButton.h"
#include "game/world/RadialSlider.h"
#include "game/world/Random_Runner_General.h"
#include "game/world/Rotator.h"
#include "game/world/Test.h"
#include "game/world/TrafficManager.h"
#include "game/world/WorldModule.h"
#include "game/world/WorldPress.h"

namespace game {

// Baby schedules a step by name, so its Register has to run before that step can be looked up.
void RegisterCharacterTypes(engine::TypeRegistry& r) {
    Baby::Register(r);
    Mouse::Register(r);
    Random_Runner_General::Register(r);
    GrannyHitRandomSound::Register(r);
    MusicChangeonButton::Register(r);
}

// Baloon and DrawShapes also depend on this for their delayed steps. A new mini-game needs its
// include above and its call here.
void RegisterMiniGameTypes(engine::TypeRegistry& r) {
    MoleGame::Register(r);
    MouseMachine::Register(r);
    Baloon::Register(r);
    BasketBallRack::Register(r);
    Football::Register(r);
    CatAnim::Register(r);
    Rotator::Register(r);
    TrafficManager::Register(r);
    DrawShapes::Register(r);
    RadialSlider::Register(r);
    Test::Register(r);
    AnimatorMotion::Register(r);
    WorldPress::Register(r);
}

} // namespace game
