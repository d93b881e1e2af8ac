#pragma once
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"

namespace engine {
class Collider;
struct Collision;
class TypeRegistry;
} // namespace engine

namespace game {

// A gun skill's shot: loaded at the muzzle with its skill, and once fired it homes in on
// the granny and puts that skill's effect on her at contact.
class GunShot : public engine::Component {
public:
    float speed = 30;
    bool attack = false;
    int curr_skill = 0;

    static void Register(engine::TypeRegistry& r);

    // Fires the shot: off the muzzle, carrying `skill`. The aim point is not needed: it homes.
    void ThrowBox(const glm::vec3& aim, int skill);
    void Update() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Touch(engine::GameObject* other);
    bool spent_ = false;
};

} // namespace game
