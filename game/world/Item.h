#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"

namespace game {

class PlayerDetection;
class GameManager;

// Calls `method` on the first component of `obj` whose type registers it; false when none
// does. Reaches the mini-game props (balloons, the mouse machine, the football) by what
// they can do rather than by their types.
bool SendToComponents(engine::GameObject* obj, std::string_view method, const engine::ArgValue& arg = {});

// A throwable prop: glides into the cat's paw, flies straight at the aim point, lands on
// its first contact (pushing off, sounding, breaking when it has pieces, provoking the
// granny) and can be knocked or broken by the paw while it lies.
class Item : public engine::Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(engine::TypeRegistry& r);
    engine::Ref<PlayerDetection> playerDetection;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::Rigidbody> rb;
    float t = 0.3f;
    // This item finished its pick (or was thrown) and has not landed since. Per item: a
    // second item's pick must not open the gate of one still in the air, nor its landing close it.
    bool ItemPicked = false;
    float speed = 30;
    bool attack = false;
    bool hit = false;
    glm::vec3 target{0};
    std::string HitGrannyFx;
    std::string DropSoundFx;
    std::string BreakSound;
    bool isDart = false;
    engine::Ref<engine::Transform> ItemPieces;
    bool rotate = false;
    float rotate_Angle = 0;
    bool isSpecial = false;
    engine::Ref<engine::GameObject> SpecialParticles;
    bool isFootball = false;

    static constexpr float kPush = 200;
    static constexpr float kPushRadius = 5;
    static constexpr float kDropForce = 400;
    static constexpr float kGlowBack = 2;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void PikBox(engine::Transform* parent);
    void ThrowBox(const glm::vec3& hitPoint);
    void RandomThrow();
    void DestroyItem();
    void HitItem();
    void PlaySound(const std::string& clip);
    void SpecialPartclesOn();

    bool InPickTween() const { return pickTween_.IsActive(); }
    // Reached its target without touching anything: falling until the next contact.
    bool falling() const { return falling_; }

private:
    // The contact handling of a collision with `other` (also for contacts found by the flight's sweep).
    void Contact(engine::Collider& other);
    // Moves this frame's step of the flight, stopping at the first collider on the way;
    // true when the flight ended there.
    bool FlyStep(const glm::vec3& from, const glm::vec3& to);
    // While held: pulled back from a wall between the cat and the paw point.
    void KeepOutOfWalls();
    bool IsOwn(const engine::Collider* c) const;
    void TellMet(engine::Collider& other);
    glm::vec3 HalfExtents();
    int CollisionMask() const;
    void Land();
    void Push();
    void Break(bool angerGranny);
    void SetLayer(const char* name);
    void FootballKeepers(bool enable);
    engine::Rigidbody* Body();

    engine::Tween pickTween_;
    engine::Tween pickTurn_;
    bool falling_ = false;
    bool flightStart_ = false;
    engine::Ref<engine::Transform> holder_;
};

} // namespace game
