/*
 * Takes a throwable prop through hold, flight, fall and landing. PikBox glides it to the paw and
 * opens the ItemPicked gate at the end, ThrowBox sets attack and a target, and Update advances the
 * flight in swept steps until something is met or the target is reached, after which gravity takes
 * over. Contact and OnTriggerEnter treat a touch as a landing only while ItemPicked and attack are
 * both set, and both clear the two, so one throw lands once. While the item is held, LateUpdate
 * keeps it on the cat's side of walls.
 */
#include "game/world/Item.h"

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/GameManager.h"
#include "game/core/Tutorial.h"
#include "game/world/Football.h"
#include "game/world/Granny.h"
#include "game/world/PlayerDetection.h"

namespace game {

namespace {

// Deeds count against the quest set up in this scene, which stays in play until the next
// one is set up, even after the next number is stored at the target.
int QuestInPlay(const GameManager* gm) { return gm ? gm->CurrentQuest() : -1; }

bool Finite(float v) { return std::isfinite(v); }

} // namespace

bool SendToComponents(engine::GameObject* obj, std::string_view method, const engine::ArgValue& arg) {
    if (!obj) return false;
    for (const auto& c : obj->Components()) {
        const engine::TypeInfo* type = c->Type();
        // Components without type data or without this method are passed over. The search ends at
        // the first match, and the result is whatever that call returns.
        if (!type || !type->FindMethod(method)) continue;
        return engine::CallMethod(*c, method, arg);
    }
    return false;
}

// Looks the body up on first need, so a pick or throw does not depend on Start having run. The
// result is null when the object has no rigidbody, so test it before use.
engine::Rigidbody* Item::Body() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    return rb.Get();
}

void Item::SetLayer(const char* name) {
    int layer = engine::Project::NameToLayer(name);
    // A negative index means the name is unknown. The item then keeps its old layer, and
    // CollisionMask goes on working from that one.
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
    holder_ = parent;
    // Caught out of the air: its flight ends here, or it would fly on from the paw and land there.
    attack = false;
    flightStart_ = false;
    // The body is frozen on all axes so that physics does not pull the item away from the paw
    // while the tweens and the parent place it. ThrowBox and RandomThrow lift the freeze.
    if (engine::Rigidbody* body = Body()) {
        body->useGravity = false;
        body->isKinematic = false;
        body->constraints = engine::RigidbodyConstraints::FreezeAll;
    }
    falling_ = false;
    // A zero, negative or non-finite t becomes a duration of 0.
    float duration = std::isfinite(t) && t > 0 ? t : 0.0f;
    pickTurn_ = engine::DOLocalRotate(transform(), glm::vec3(0), duration);
    // ItemPicked turns true only when the glide completes. ThrowBox sets it itself when it cuts
    // the glide short, because otherwise the thrown item could not land.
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
    holder_ = nullptr;
    if (engine::Rigidbody* body = Body()) body->constraints = engine::RigidbodyConstraints::None;

    // A squared length below 1e-10 is a distance under 1e-5 from the world origin, which counts as
    // no aim, as does a non-finite point. The target is then 100 units ahead of the main camera,
    // or of the item when there is no camera.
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
    flightStart_ = true;
    if (isFootball) FootballKeepers(false);
}

void Item::Update() {
    if (!attack) return;
    if (hit) {
        attack = false;
        return;
    }
    // Only the guided movement stops during the fall. The attack flag stays set, so the contact
    // that ends the fall is still handled as a landing.
    if (falling_) return;
    if (rotate && std::isfinite(rotate_Angle)) transform()->Rotate(glm::vec3(1, 0, 0), rotate_Angle, engine::Space::Self);
    float step = std::isfinite(speed) ? speed * engine::Time::deltaTime() : 0.0f;
    glm::vec3 now = transform()->position();
    glm::vec3 next = engine::MoveTowards(now, target, step);
    if (!engine::IsFinite(next)) return;
    // When the sweep ends the flight it has already left the item where it belongs, so moving on
    // to next would push it into what it met.
    if (FlyStep(now, next)) return;
    transform()->SetPosition(next);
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

// Walks up from the collider's object, so colliders on the item and on its descendants count as
// its own. A null collider gives false.
bool Item::IsOwn(const engine::Collider* c) const {
    for (const engine::GameObject* o = c ? c->gameObject() : nullptr; o; o = o->parent())
        if (o == gameObject()) return true;
    return false;
}

// Takes the largest half size on each axis separately: colliders with halves (1, 0.2, 0.2) and
// (0.2, 0.5, 0.2) give (1, 0.5, 0.2). With no enabled solid collider the result is zero, and the
// sweep becomes a plain ray from the centre.
glm::vec3 Item::HalfExtents() {
    glm::vec3 half(0);
    for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) {
        if (c->isTrigger || !c->isActiveAndEnabled()) continue;
        engine::Bounds b = c->bounds();
        glm::vec3 h = (b.max - b.min) * 0.5f;
        if (engine::IsFinite(h)) half = glm::max(half, h);
    }
    return half;
}

// The layers this item's own layer meets, as the engine's collision matrix says.
int Item::CollisionMask() const {
    // Each layer that may be met sets its own bit, so meeting only layers 0 and 3 gives 1 + 8 = 9.
    int mask = 0;
    for (int l = 0; l < 32; ++l)
        if (!engine::Physics::GetIgnoreLayerCollision(gameObject()->layer, l)) mask |= 1 << l;
    return mask;
}

bool Item::FlyStep(const glm::vec3& from, const glm::vec3& to) {
    const int mask = CollisionMask();
    const glm::vec3 half = HalfExtents();
    // Thrown while touching her (point-blank): no contact would begin, so it counts here.
    if (flightStart_) {
        flightStart_ = false;
        // The sphere takes the longest half extent, so halves of (1, 0.5, 0.2) search a radius of
        // 1 in every direction. Anything else it finds is left to the sweep below.
        float r = std::max({half.x, half.y, half.z});
        if (r > 0)
            for (engine::Collider* c : engine::Physics::OverlapSphere(from, r, mask, engine::QueryTriggerInteraction::Ignore))
                if (!IsOwn(c) && c->gameObject()->CompareTag("Granny")) {
                    Contact(*c);
                    return true;
                }
    }
    glm::vec3 delta = to - from;
    float len = glm::length(delta);
    // A step this short has no usable direction, and dividing by its length would spoil the sweep.
    // Returning false lets Update place the item.
    if (!Finite(len) || len < 1e-6f) return false;
    glm::vec3 dir = delta / len;
    // From the centre, so the face leading the flight stops at what it meets.
    float lead = glm::dot(glm::abs(dir), half);
    // The ray reaches past the step by lead: a step of 0.6 with a lead of 0.2 casts 0.8, and a
    // wall at 0.5 stops the centre at 0.3. The loop depends on hits arriving nearest first, since
    // it returns at the first one that ends the flight.
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(from, dir, len + lead, mask, engine::QueryTriggerInteraction::Collide)) {
        if (!h.collider || IsOwn(h.collider)) continue;
        engine::Collider& other = *h.collider;
        // Clamped at 0, so a hit at 0.1 with a lead of 0.2 leaves the item at its start instead of
        // moving it backwards.
        transform()->SetPosition(from + dir * std::max(0.0f, h.distance - lead));
        TellMet(other);
        if (other.isTrigger) {
            // A trigger that does not end the flight (its gate still closed) is flown through.
            OnTriggerEnter(other);
            if (attack && !hit) continue;
            return true;
        }
        // Solid things stop it even when it ignores them: it never passes through a wall.
        Contact(other);
        return true;
    }
    return false;
}

// The flight stops short of what it meets, so no physics contact begins there: the other
// side hears of it here, before this side's own handling ends the flight.
void Item::TellMet(engine::Collider& other) {
    engine::GameObject* them = other.gameObject();
    engine::Collider* mine = gameObject()->GetComponent<engine::Collider>();
    if (!them || !mine) return;
    // The contact is described from the other side's view, so it names this item's collider, body
    // and transform.
    engine::Collision info;
    info.collider = mine;
    info.rigidbody = Body();
    info.gameObject = gameObject();
    info.transform = transform();
    engine::World& world = engine::World::Require();
    for (engine::Component* c : them->GetComponents<engine::Component>()) {
        if (!c || c == static_cast<engine::Component*>(this) || !c->isActiveAndEnabled()) continue;
        if (other.isTrigger) world.SafeCall(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(*mine); });
        else world.SafeCall(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(info); });
    }
}

void Item::LateUpdate() { KeepOutOfWalls(); }

void Item::KeepOutOfWalls() {
    engine::Transform* paw = holder_.Get();
    if (!paw || transform()->parent() != paw) return;
    engine::Transform* cat = paw->root();
    // The glide into the paw is left alone: it ends at the paw, and is kept out from there on.
    if (!cat || cat == paw || InPickTween()) return;
    glm::vec3 want = paw->position();
    // The ray starts on the cat's vertical axis at paw height, which keeps it level. A cat at (0,
    // 0, 0) and a paw at (0.3, 1, 0.4) give a base of (0, 1, 0) and a length of 0.5.
    glm::vec3 base = cat->position();
    base.y = want.y;
    glm::vec3 delta = want - base;
    float len = glm::length(delta);
    if (!engine::IsFinite(want) || !Finite(len) || len < 1e-4f) return;
    glm::vec3 dir = delta / len;
    float lead = glm::dot(glm::abs(dir), HalfExtents());
    glm::vec3 at = want;
    for (const engine::RaycastHit& h :
         engine::Physics::RaycastAll(base, dir, len + lead, CollisionMask(), engine::QueryTriggerInteraction::Ignore)) {
        // The cat's own colliders are skipped, or a ray starting inside the cat could take its
        // body for a wall.
        if (!h.collider || IsOwn(h.collider) || h.transform == cat || h.collider->transform()->root() == cat) continue;
        at = base + dir * std::max(0.0f, h.distance - lead);
        break;
    }
    // With no wall in the way, at is the paw point itself, so this also brings the item back to
    // the paw once the wall is gone.
    if (glm::distance(at, transform()->position()) > 1e-5f) transform()->SetPosition(at);
}

void Item::Land() {
    SetLayer("GroundedItem");
    ItemPicked = false;
    falling_ = false;
    // PikBox switched gravity off, and a flight that met something before its target has not
    // switched it back on.
    if (engine::Rigidbody* body = Body()) body->useGravity = true;
}

void Item::Push() {
    if (engine::Rigidbody* body = Body())
        body->AddExplosionForce(kPush, transform()->position(), kPushRadius);
}

void Item::OnCollisionEnter(const engine::Collision& c) {
    // Break disables this component, so a collision reported afterwards is dropped here.
    if (!enabled() || !c.collider) return;
    Contact(*c.collider);
}

void Item::Contact(engine::Collider& with) {
    engine::GameObject* other = with.gameObject();
    if (ItemPicked && attack) {
        // The flight is closed before any effect runs, so the push, the sounds and the granny's
        // reaction find an item that has already landed.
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
            int q = QuestInPlay(gameManager.Get());
            // Quests 3 and 6 count hits on the granny, while Break counts quests 1 and 5. For a
            // given quest number, a breakable item that hits her is therefore counted once.
            if ((q == 3 || q == 6) && gameManager) gameManager->AddTargetAchived();
        } else {
            PlaySound(DropSoundFx);
            DestroyItem();
        }
        return;
    }
    // The paw knocks what lies about, not what it holds.
    if (!holder_ && other->CompareTag("Player") && playerDetection && playerDetection->isPunch) {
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
    // Balloons get a push but neither the drop sound nor the break, so the item stays whole. Only
    // a dart triggers their Effect method.
    if (obj->CompareTag("Baloons")) {
        Push();
        engine::Log::Info(obj->name);
        if (isDart) SendToComponents(obj, "Effect");
        return;
    }
    PlaySound(DropSoundFx);
    // The push has to come before DestroyItem, because Break destroys the body that it acts on.
    Push();
    DestroyItem();
}

// DestroyItem passes true, so a thrown item that breaks provokes the granny. HitItem passes false,
// so one broken by the paw does not call AngryReaction.
void Item::Break(bool angerGranny) {
    if (rb) engine::World::Require().Destroy(rb.Get());
    rb = nullptr;
    // Without its body the intact shape would stay behind as an invisible static box.
    for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) c->SetEnabled(false);
    // The first child is taken to be the intact model, so the order of children in the scene
    // matters.
    if (engine::Transform* model = transform()->GetChild(0)) model->gameObject()->SetActive(false);
    gameObject()->tag = "Untagged";
    if (ItemPieces) ItemPieces->gameObject()->SetActive(true);
    SetEnabled(false);
    PlaySound(BreakSound);
    int q = QuestInPlay(gameManager.Get());
    if ((q == 1 || q == 5) && gameManager) gameManager->AddTargetAchived();
    if (angerGranny && Granny::instance) Granny::instance->AngryReaction();
}

void Item::DestroyItem() {
    // An item without pieces cannot break; it stays whole where it landed.
    if (!ItemPieces) return;
    Break(true);
}

void Item::HitItem() {
    if (ItemPieces) {
        Break(false);
        return;
    }
    // A body still frozen on all axes would not move from the push, so the constraints come off
    // first.
    if (engine::Rigidbody* body = Body()) body->constraints = engine::RigidbodyConstraints::None;
    Push();
    PlaySound(HitGrannyFx);
}

// Lets the item go without aiming it. The attack flag is not set here, so Update does not steer
// it, and gravity and one forward force carry it.
void Item::RandomThrow() {
    pickTween_.Kill();
    pickTurn_.Kill();
    Invoke("SpecialPartclesOn", kGlowBack);
    transform()->SetParent(nullptr, true);
    holder_ = nullptr;
    if (engine::Rigidbody* body = Body()) {
        body->constraints = engine::RigidbodyConstraints::None;
        body->useGravity = true;
        body->AddForce(transform()->forward() * kDropForce, engine::ForceMode::Force);
    }
    hit = false;
    falling_ = false;
    if (isFootball) FootballKeepers(false);
}

// Plays through the game manager's source, not one on the item. An empty clip name means no sound.
void Item::PlaySound(const std::string& clip) {
    if (clip.empty() || !gameManager || !gameManager->ItemAudioSource) return;
    gameManager->ItemAudioSource->PlayOneShot(clip);
}

void Item::SpecialPartclesOn() {
    if (isSpecial && SpecialParticles) SpecialParticles->SetActive(true);
}

// Does nothing without a football instance. PikBox enables the goalkeeper, and both ways of
// releasing the item disable him.
void Item::FootballKeepers(bool enable) {
    if (!Football::instance) return;
    if (enable) Football::instance->EnableGoalKeeper();
    else Football::instance->DisableGoalKeeper();
}

// SpecialPartclesOn must stay registered under exactly this spelling, since ThrowBox and
// RandomThrow pass the name to Invoke. Run-time state such as attack, hit and target is not
// registered as fields.
void Item::Register(engine::TypeRegistry& r) {
    r.Add<Item>("Item")
        .Field("t", &Item::t)
        .Field("speed", &Item::speed)
        .Field("HitGrannyFx", &Item::HitGrannyFx)
        .Field("DropSoundFx", &Item::DropSoundFx)
        .Field("BreakSound", &Item::BreakSound)
        .Field("isDart", &Item::isDart)
        .Field("ItemPieces", &Item::ItemPieces)
        .Field("rotate", &Item::rotate)
        .Field("rotate_Angle", &Item::rotate_Angle)
        .Field("isSpecial", &Item::isSpecial)
        .Field("SpecialParticles", &Item::SpecialParticles)
        .Field("isFootball", &Item::isFootball)
        .Method("RandomThrow", &Item::RandomThrow)
        .Method("DestroyItem", &Item::DestroyItem)
        .Method("HitItem", &Item::HitItem)
        .Method("PlaySound", &Item::PlaySound)
        .Method("SpecialPartclesOn", &Item::SpecialPartclesOn);
}

} // namespace game
