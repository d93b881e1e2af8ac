/*
 * Carries a skill from the muzzle to the granny. ThrowBox detaches the shot and sets attack, after
 * which Update moves it toward her current position. Touching an object tagged Granny, solid or
 * trigger, grants the reward and destroys the shot.
 */
#include "game/world/GunShot.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/core/GameManager.h"
#include "game/world/Granny.h"

namespace game {

void GunShot::Register(engine::TypeRegistry& r) {
    r.Add<GunShot>("GunShot")
        .Field("speed", &GunShot::speed)
        .Field("attack", &GunShot::attack)
        .Field("curr_skill", &GunShot::curr_skill);
}

void GunShot::ThrowBox(const glm::vec3& aim, int skill) {
    (void)aim;
    transform()->SetParent(nullptr, true);
    curr_skill = skill;
    attack = true;
}

void GunShot::Update() {
    if (!attack || spent_ || !Granny::instance) return;
    glm::vec3 here = transform()->position();
    glm::vec3 goal = Granny::instance->transform()->position();
    float step = speed * engine::Time::deltaTime();
    if (!engine::IsFinite(goal) || !std::isfinite(step) || step < 0) return;
    glm::vec3 to = goal - here;
    float d = glm::length(to);
    // At speed 30 and a 0.02 s frame the step is 0.6, so a goal 3 away is closed by a fifth. A
    // goal within one step is taken exactly, which avoids overshoot and a division by zero.
    transform()->SetPosition(d <= step || d <= 0 ? goal : here + to * (step / d));
}

void GunShot::OnCollisionEnter(const engine::Collision& c) { Touch(c.gameObject); }

void GunShot::OnTriggerEnter(engine::Collider& other) { Touch(other.gameObject()); }

void GunShot::Touch(engine::GameObject* other) {
    // A shot still at the muzzle is only loaded: brushing past her applies nothing.
    if (!attack || spent_ || !other || !other->CompareTag("Granny")) return;
    // Set before the reward is granted, so a second contact with this shot cannot grant it twice.
    spent_ = true;
    attack = false;
    if (GameManager::instance) GameManager::instance->GrantReward(curr_skill);
    engine::Destroy(gameObject());
}

} // namespace game
