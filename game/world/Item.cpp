#include "game/world/Item.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/Tutorial.h"
#include "game/world/Football.h"
#include "game/world/Granny.h"
#include "game/world/PlayerDetection.h"

namespace game {

namespace {

int StoredQuest() { return engine::Prefs::GetInt(keys::Quest, 0); }

} // namespace

bool SendToComponents(engine::GameObject* obj, std::string_view method, const engine::ArgValue& arg) {
    if (!obj) return false;
    for (const auto& c : obj->Components()) {
        const engine::TypeInfo* type = c->Type();
        if (!type || !type->FindMethod(method)) continue;
        return engine::CallMethod(*c, method, arg);
    }
    return false;
}

engine::Rigidbody* Item::Body() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    return rb.Get();
}

void Item::SetLayer(const char* name) {
    int layer = engine::Project::NameToLayer(name);
    if (layer < 0) {
        engine::Log::Warning(gameObject()->Path() + ": Item: project has no layer '" + name + "'");
        return;
    }
    gameObject()->layer = layer;
}

void Item::OnEnable() {
    playerDetection = engine::FindObjectOfType<PlayerDetection>();
    gameManager = engine::FindObjectOfType<GameManager>();
    SetLayer("GroundedItem");
}

void Item::Start() {
    rb = GetComponent<engine::Rigidbody>();
    // Stays where the scene puts it until thrown, dropped or knocked.
    if (rb) rb->useGravity = false;
}

void Item::PikBox(engine::Transform* parent) {
    if (!parent) {
        engine::Log::Error(gameObject()->Path() + ": Item.PikBox: no paw point to attach to");
        return;
    }
    SetLayer("Item");
    if (isSpecial && SpecialParticles) SpecialParticles->SetActive(false);
    if (isFootball) FootballKeepers(true);
    transform()->SetParent(parent, true);
    if (engine::Rigidbody* body = Body()) {
        body->useGravity = false;
        body->isKinematic = false;
        body->constraints = engine::RigidbodyConstraints::FreezeAll;
    }
    falling_ = false;
    float duration = std::isfinite(t) && t > 0 ? t : 0.0f;
    pickTurn_ = engine::DOLocalRotate(transform(), glm::vec3(0), duration);
    pickTween_ = engine::DOLocalMove(transform(), glm::vec3(0), duration).OnComplete(this, [this] {
        hit = false;
        ItemPicked = true;
        if (isDart && Tutorial::instance) Tutorial::instance->ShowMsg("Find Balloon to Pop it;");
    });
}

void Item::ThrowBox(const glm::vec3& hitPoint) {
    // A throw while the item still glides into the paw: the glide must not drag it back.
    if (pickTween_.IsActive() || pickTurn_.IsActive()) {
        pickTween_.Kill();
        pickTurn_.Kill();
        ItemPicked = true;
    }
    Invoke("SpecialPartclesOn", kGlowBack);
    transform()->SetParent(nullptr, true);
    if (engine::Rigidbody* body = Body()) body->constraints = engine::RigidbodyConstraints::None;

    bool noAim = !engine::IsFinite(hitPoint) || glm::dot(hitPoint, hitPoint) < 1e-10f;
    if (!noAim) {
        target = hitPoint;
    } else if (engine::Camera* cam = engine::Camera::main()) {
        target = cam->transform()->position() + cam->transform()->forward() * 100.0f;
    } else {
        target = transform()->position() + transform()->forward() * 100.0f;
    }
    attack = true;
    hit = false;
    falling_ = false;
    if (isFootball) FootballKeepers(false);
}

void Item::Update() {
    if (!attack) return;
    if (hit) {
        attack = false;
        return;
    }
    if (falling_) return;
    if (rotate && std::isfinite(rotate_Angle)) transform()->Rotate(glm::vec3(1, 0, 0), rotate_Angle, engine::Space::Self);
    float step = std::isfinite(speed) ? speed * engine::Time::deltaTime() : 0.0f;
    glm::vec3 now = transform()->position();
    glm::vec3 next = engine::MoveTowards(now, target, step);
    if (engine::IsFinite(next)) transform()->SetPosition(next);
    // Reached the aim point without touching anything: it drops from there and lands on
    // whatever it falls onto instead of hanging in the air.
    if (glm::all(glm::equal(transform()->position(), target))) {
        falling_ = true;
        if (engine::Rigidbody* body = Body()) {
            body->useGravity = true;
            body->SetVelocity(glm::vec3(0));
            body->WakeUp();
        }
    }
}

void Item::Land() {
    SetLayer("GroundedItem");
    ItemPicked = false;
    falling_ = false;
    if (engine::Rigidbody* body = Body()) body->useGravity = true;
}

void Item::Push() {
    if (engine::Rigidbody* body = Body())
        body->AddExplosionForce(kPush, transform()->position(), kPushRadius);
}

void Item::OnCollisionEnter(const engine::Collision& c) {
    if (!enabled() || !c.collider) return;
    engine::GameObject* other = c.collider->gameObject();
    if (ItemPicked && attack) {
        Land();
        engine::Log::Info("Collision Occour");
        attack = false;
        hit = true;
        if (other->CompareTag("Granny")) {
            engine::Log::Info("Hit with granny");
            Push();
            PlaySound(HitGrannyFx);
            DestroyItem();
            Granny* granny = other->GetComponent<Granny>();
            if (!granny) granny = other->GetComponentInParent<Granny>();
            if (granny) granny->GrannyFollow(isSpecial);
            if (Tutorial::instance) Tutorial::instance->ShowMsg("Ran Away From Papa and Hide To Survive");
            int q = StoredQuest();
            if ((q == 3 || q == 6) && gameManager) gameManager->AddTargetAchived();
        } else {
            PlaySound(DropSoundFx);
            DestroyItem();
        }
        return;
    }
    if (other->CompareTag("Player") && playerDetection && playerDetection->isPunch) {
        if (engine::Rigidbody* body = Body()) body->useGravity = true;
        HitItem();
    }
}

void Item::OnTriggerEnter(engine::Collider& other) {
    if (!enabled() || !ItemPicked || !attack) return;
    Land();
    attack = false;
    hit = true;
    engine::GameObject* obj = other.gameObject();
    if (obj->CompareTag("Baloons")) {
        Push();
        engine::Log::Info(obj->name);
        if (isDart) SendToComponents(obj, "Effect");
        return;
    }
    PlaySound(DropSoundFx);
    Push();
    DestroyItem();
}

void Item::Break(bool angerGranny) {
    if (rb) engine::World::Require().Destroy(rb.Get());
    rb = nullptr;
    if (engine::Transform* model = transform()->GetChild(0)) model->gameObject()->SetActive(false);
    gameObject()->tag = "Untagged";
    if (ItemPieces) ItemPieces->gameObject()->SetActive(true);
    SetEnabled(false);
    PlaySound(BreakSound);
    int q = StoredQuest();
    if ((q == 1 || q == 5) && gameManager) gameManager->AddTargetAchived();
    if (angerGranny && Granny::instance) Granny::instance->AngryReaction();
}

void Item::DestroyItem() {
    if (!ItemPieces) return;
    Break(true);
}

void Item::HitItem() {
    if (ItemPieces) {
        Break(false);
        return;
    }
    if (engine::Rigidbody* body = Body()) body->constraints = engine::RigidbodyConstraints::None;
    Push();
    PlaySound(HitGrannyFx);
}

void Item::RandomThrow() {
    pickTween_.Kill();
    pickTurn_.Kill();
    Invoke("SpecialPartclesOn", kGlowBack);
    transform()->SetParent(nullptr, true);
    if (engine::Rigidbody* body = Body()) {
        body->constraints = engine::RigidbodyConstraints::None;
        body->useGravity = true;
        body->AddForce(transform()->forward() * kDropForce, engine::ForceMode::Force);
    }
    hit = false;
    falling_ = false;
    if (isFootball) FootballKeepers(false);
}

void Item::PlaySound(const std::string& clip) {
    if (clip.empty() || !gameManager || !gameManager->ItemAudioSource) return;
    gameManager->ItemAudioSource->PlayOneShot(clip);
}

void Item::SpecialPartclesOn() {
    if (isSpecial && SpecialParticles) SpecialParticles->SetActive(true);
}

void Item::FootballKeepers(bool enable) {
    if (!Football::instance) return;
    if (enable) Football::instance->EnableGoalKeeper();
    else Football::instance->DisableGoalKeeper();
}

} // namespace game
