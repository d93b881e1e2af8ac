/*
 * Turns what the crosshair points at into the cat's possible actions and handles what the cat
 * walks into. LateUpdate runs one aim mode per frame: detecting, holding an item, or aiming a
 * punch. Detect keeps ItemPiked, the outline and the buttons in step with the target; PikBox
 * switches to holding, and ThrowBox uses the hitPoint left by the last Hold and switches back. The
 * mode flags and ItemPiked are shared by all of these, so the order in which they change matters.
 * Trigger events separately handle gems, keys, chests and weapon zones.
 */
#include "game/world/PlayerDetection.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/Ads_Manager.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/Tutorial.h"
#include "game/world/Granny.h"
#include "game/world/GunPickUp.h"
#include "game/world/Item.h"

namespace game {

// The first object to wake takes this place and gives it up when destroyed.
engine::Ref<PlayerDetection> PlayerDetection::instance;

namespace {

// Green marks an item to pick or a surface to throw at, red the granny, and white no target.
const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

void Show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// The root itself counts as under it, and a null start gives false.
bool IsUnder(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

// The onboarding's step hooks arrive with the onboarding; call them once it registers them.
void TutorialStep(const char* method) {
    Tutorial* t = Tutorial::instance.Get();
    // Without a tutorial, or before it has registered the method, the step is skipped silently.
    if (!t || !t->Type() || !t->Type()->FindMethod(method)) return;
    engine::CallMethod(*t, method);
}

} // namespace

// ---- SetOutline ----

void SetOutline::OutlineEnable() {
    // Detect calls this every frame while the crosshair stays on an item, so the flag limits the
    // work to the first call.
    if (Toogle) return;
    Toogle = true;
    if (outlineSet) outlineSet->SetEnabled(true);
}

void SetOutline::OutlineDisable() {
    if (!Toogle) return;
    Toogle = false;
    if (outlineSet) outlineSet->SetEnabled(false);
}

// ---- PlayerDetection: life ----

void PlayerDetection::Awake() {
    if (!instance) instance = this;
}

void PlayerDetection::OnDestroy() {
    // A second copy being destroyed must not clear the reference to the first.
    if (instance.Get() == this) instance = nullptr;
}

void PlayerDetection::Start() {
    gameManager = engine::FindObjectOfType<GameManager>();
    mediation = engine::FindObjectOfType<Ads_Manager>();
    cam = engine::Camera::main();
    isdetect = true;
    // The flag follows the panel as the scene shows it, so the first press hides a shown panel.
    if (QuestPanel) isQuestOpen = QuestPanel->activeSelf();
}

// ---- the aim ----

glm::vec3 PlayerDetection::CrosshairScreenPoint(bool withOffset) const {
    // A 1920 by 1080 camera gives (960, 540, 0), to which a finite rayOffset is added on request.
    // Detecting uses the offset; holding and punching aim from the exact centre.
    glm::vec3 p(0);
    if (cam) p = glm::vec3(cam->pixelWidth() * 0.5f, cam->pixelHeight() * 0.5f, 0);
    if (withOffset && engine::IsFinite(rayOffset)) p += rayOffset;
    return p;
}

// Gives no ray when there is no camera or when the result is not finite, so a broken transform
// does not reach the physics query.
std::optional<engine::Ray> PlayerDetection::AimRay(bool withOffset) const {
    if (!cam) return std::nullopt;
    engine::Ray r = cam->ScreenPointToRay(CrosshairScreenPoint(withOffset));
    // Cast along the camera's view, from the crosshair's spot on the near plane.
    r.direction = cam->transform()->forward();
    if (!engine::IsFinite(r.origin) || !engine::IsFinite(r.direction)) return std::nullopt;
    return r;
}

std::optional<engine::RaycastHit> PlayerDetection::Cast(bool withOffset) {
    // The camera can go between scenes or be switched off: take the current main one.
    if (!cam || !cam->isActiveAndEnabled()) cam = engine::Camera::main();
    auto r = AimRay(withOffset);
    if (!r) return std::nullopt;
    ray = *r;
    // A range that is not finite becomes zero rather than an endless cast.
    float range = std::isfinite(detectRange) ? detectRange : 0.0f;
    // Neither the cat's own colliders (its pick-up trigger) nor the item in its paw may
    // stand between the crosshair and what it is on.
    engine::Transform* held = ispikItem ? ItemPiked.Get() : nullptr;
    // The first hit that passes the filter is returned, so the order of the list decides.
    // ItemPiked is filtered out while it is held, but not while detecting: there it is last
    // frame's target, and skipping it would make the crosshair lose the item every other frame.
    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(ray.origin, ray.direction, range)) {
        if (!h.collider) continue;
        const engine::Transform* t = h.collider->transform();
        if (IsUnder(t, transform()) || (held && IsUnder(t, held))) continue;
        return h;
    }
    return std::nullopt;
}

void PlayerDetection::SetCrosshair(const engine::Color& c) {
    if (Crosshair) Crosshair->color = c;
}

// setOutline remembers the outline that was lit, so it can be switched off once the crosshair has
// moved on.
void PlayerDetection::ClearOutline() {
    if (!setOutline) return;
    setOutline->OutlineDisable();
    setOutline = nullptr;
}

void PlayerDetection::MachineButton(engine::Transform* machine, bool show) {
    if (!machine) return;
    // Goes by method name, so this class needs no knowledge of the machine's type. MouseMachine
    // still keeps its button hidden while a run is under way.
    SendToComponents(machine->gameObject(), "PlayBtnStatus", show);
}

void PlayerDetection::LateUpdate() {
    // The order sets the priority: while isdetect is true the other two flags have no effect, so
    // PikBox must clear it before Hold can run.
    if (isdetect) Detect();
    else if (ispikItem) Hold();
    else if (isGetPunch) PunchAim();
}

void PlayerDetection::Detect() {
    hit = Cast(true);
    if (!hit || !hit->collider) {
        hit.reset();
        // The machine last aimed at is remembered, as there is no hit left to find its button by.
        if (Mousemachine) MachineButton(Mousemachine.Get(), false);
        ClearOutline();
    } else {
        engine::GameObject* obj = hit->collider->gameObject();
        if (obj->CompareTag("Item") || obj->CompareTag("Ball")) {
            if (SetOutline* so = obj->GetComponent<SetOutline>()) {
                if (so != setOutline.Get()) {
                    ClearOutline();
                    setOutline = so;
                }
                so->OutlineEnable();
            }
            // Must be set before the button call, which reads ItemPiked to choose between the
            // plain and the special button.
            ItemPiked = obj->transform();
            ItemPikBtnStatus(true);
            SetCrosshair(kGreen);
            // Leaves early because the lines at the end clear the target again.
            return;
        }
        ClearOutline();
        if (obj->CompareTag("MouseMachine")) {
            Mousemachine = obj->transform();
            // Measured between the two transforms, not to the point hit, so a large machine counts
            // from its origin.
            float d = glm::distance(transform()->position(), obj->transform()->position());
            MachineButton(obj->transform(), d < kMachineReach);
        } else if (Mousemachine) {
            MachineButton(Mousemachine.Get(), false);
        }
    }
    // Cleared before the button call, which hides both pick buttons when there is no item.
    ItemPiked = nullptr;
    ItemPikBtnStatus(false);
    SetCrosshair(kWhite);
}

// Shared first step of Hold and PunchAim. A true result guarantees that hit holds a collider, so
// both read it without checking again. On a miss hitPoint stays at zero.
bool PlayerDetection::CastHoldAim() {
    if (setOutline) {
        // An outline left from detecting is put out here, since Detect no longer runs in these
        // modes.
        engine::Log::Info(setOutline->gameObject()->name);
        ClearOutline();
    }
    hitPoint = glm::vec3(0);
    hit = Cast(false);
    if (!hit || !hit->collider) {
        hit.reset();
        return false;
    }
    hitPoint = hit->point;
    return true;
}

void PlayerDetection::Hold() {
    if (!CastHoldAim()) {
        engine::Log::Info("in air");
        SetCrosshair(kWhite);
        return;
    }
    if (hit->collider->CompareTag("Granny")) {
        SetCrosshair(kRed);
    } else {
        ItemPikBtnStatus(false);
        SetCrosshair(kGreen);
    }
}

void PlayerDetection::PunchAim() {
    if (!CastHoldAim()) {
        // Off the granny into empty space is a miss, not a hit kept from the last frame.
        ishitGranny = false;
        SetCrosshair(kWhite);
        return;
    }
    // Worked out afresh every frame, so it tells what the crosshair is on now.
    ishitGranny = hit->collider->CompareTag("Granny");
    SetCrosshair(ishitGranny ? kRed : kWhite);
}

// ---- buttons ----

void PlayerDetection::ItemPikBtnStatus(bool en) {
    // The choice depends on the item under ItemPiked, so callers set or clear that first. A target
    // without an Item component gets neither button.
    Item* item = ItemPiked ? ItemPiked->GetComponent<Item>() : nullptr;
    if (item) {
        Show(item->isSpecial ? SpecialPikBtn : ItemPikBtn, en);
        // Straight from a special item to a plain one (or back): the other button goes.
        Show(item->isSpecial ? ItemPikBtn : SpecialPikBtn, false);
    } else {
        Show(SpecialPikBtn, false);
        Show(ItemPikBtn, false);
    }
    if (en) GrabHandAnim();
}

void PlayerDetection::ItemThrowBtnStatus(bool en) {
    Show(ItemThrowBtn, en);
    if (en) AttackHandAnim();
}

void PlayerDetection::GrabHandAnim() {
    // Zero means the first grab has not happened yet. PikBox stores 1 and hides the hand, after
    // which the hint stays away, also in later sessions.
    if (engine::Prefs::GetInt(keys::FirtsGrab, 0) == 0) Show(Grab_Hand, true);
}

void PlayerDetection::AttackHandAnim() {
    if (engine::Prefs::GetInt(keys::FirtsAttack, 0) == 0) Show(Attack_Hand, true);
}

void PlayerDetection::PikBox() {
    // Only from the detect aim: a late special-pick reward while holding or punching
    // must not pick a second item.
    if (!isdetect) return;
    Item* item = ItemPiked ? ItemPiked->GetComponent<Item>() : nullptr;
    // Checked before any flag changes, so a failed pick leaves the detect mode running.
    if (!item || !item->enabled()) return;
    // Both flags change together: Detect stops replacing ItemPiked, and Cast starts to ignore the
    // held item.
    isdetect = false;
    ispikItem = true;
    item->PikBox(ItemPikPos.Get());
    ItemPikBtnStatus(false);
    // The first grab ever also sets off the manager's InvokeCalling; later ones skip this block.
    if (engine::Prefs::GetInt(keys::FirtsGrab, 0) == 0) {
        Show(Grab_Hand, false);
        engine::Prefs::SetInt(keys::FirtsGrab, 1);
        if (GameManager::instance) GameManager::instance->InvokeCalling();
    }
    TutorialStep("ItemPik");
    if (Granny::instance) Granny::instance->GrannyMoveStart();
    ItemThrowBtnStatus(true);
}

void PlayerDetection::PikSpecialItem() {
    if (!mediation) return;
    // The reward may arrive after this object has gone, so the callback holds a Ref and tests it.
    // PikBox then takes the item targeted at that moment, not the one targeted when the video was
    // requested.
    engine::Ref<PlayerDetection> self(this);
    mediation->ShowRewardedVideo([self] {
        if (self) self->PikBox();
    });
}

void PlayerDetection::ThrowBox() {
    // A second press after the throw finds the flag cleared and does nothing.
    if (!ispikItem) return;
    ispikItem = false;
    Show(ItemThrowBtn, false);
    if (engine::Prefs::GetInt(keys::FirtsAttack, 0) == 0) {
        engine::Prefs::SetInt(keys::FirtsAttack, 1);
        Show(Attack_Hand, false);
    }
    Item* item = ItemPiked ? ItemPiked->GetComponent<Item>() : nullptr;
    // Passes the point from the last Hold, which is zero if the aim was in empty space.
    if (item) item->ThrowBox(hitPoint);
    // Set even if the held item has vanished, so the cat does not stay stuck in the holding mode.
    // The next Detect replaces ItemPiked.
    isdetect = true;
    TutorialStep("ItemThrow");
}

void PlayerDetection::AttackCat() {
    // A new attack restarts the window: without the cancel, the reset from the first press would
    // cut the second one short.
    if (isPunch) CancelInvoke("ResetPunch");
    isPunch = true;
    Invoke("ResetPunch", kPunchWindow);
    if (grandma && glm::distance(transform()->position(), grandma->position()) <= kPawReach)
        if (Granny* g = grandma->GetComponent<Granny>()) g->AngryReaction();
}

void PlayerDetection::ResetPunch() { isPunch = false; }

void PlayerDetection::QuestStatus() {
    isQuestOpen = !isQuestOpen;
    Show(QuestPanel, isQuestOpen);
    if (gameManager) gameManager->PlayPopSound();
}

void PlayerDetection::DieCat() {
    caught = true;
    Show(CatFoot, false);
    Show(CatBody, true);
}

// ---- pick-ups ----

void PlayerDetection::CountFor(int questA, int questB) {
    // The quest set up in this scene, which stays in play through its completion chain.
    int q = gameManager ? gameManager->CurrentQuest() : -1;
    // Without a manager q is -1, which matches none of the quests passed in. A gem passes 2 and 7,
    // so it counts during quest 7 but not during quest 4.
    if ((q == questA || q == questB) && gameManager) gameManager->AddTargetAchived();
}

void PlayerDetection::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* obj = other.gameObject();
    if (obj->CompareTag("Gem")) {
        // Switched off on the first touch, so one gem is not collected twice.
        obj->SetActive(false);
        if (gameManager) gameManager->AddCoins(1);
        CountFor(2, 7);
    } else if (obj->CompareTag("Key")) {
        obj->SetActive(false);
        if (gameManager) gameManager->AddKeys(1);
        CountFor(4, 8);
    } else if (obj->CompareTag("ChestBox")) {
        int keysHeld = engine::Prefs::GetInt(keys::CatKeys, 0);
        // Without a key the chest keeps its tag, so the cat can come back and open it later.
        if (keysHeld <= 0) return;
        // The new count is stored before the manager is told to update: with three keys held, it
        // finds two.
        engine::Prefs::SetInt(keys::CatKeys, keysHeld - 1);
        if (gameManager) gameManager->UpdateKeys();
        // Losing the tag makes the chest open once; later touches match no branch here.
        obj->tag = "Untagged";
        // The lid is expected as the first child. If it or its animator is missing, just the
        // animation is skipped and the coins are still paid.
        if (engine::Transform* lid = obj->transform()->GetChild(0))
            if (auto* anim = lid->GetComponent<engine::Animator>()) anim->SetTrigger("openChest");
        if (gameManager) gameManager->AddCoins(10);
        CountFor(4, 8);
    } else if (obj->CompareTag("Punch")) {
        // Punch and gun zones share the GunPickUp component; the tag decides which entry method is
        // called, while leaving is the same for both.
        if (auto* zone = obj->GetComponent<GunPickUp>()) zone->EnterPunchPlayer();
    } else if (obj->CompareTag("GunShoks")) {
        if (auto* zone = obj->GetComponent<GunPickUp>()) zone->EnterPlayer();
    }
}

void PlayerDetection::OnTriggerExit(engine::Collider& other) {
    engine::GameObject* obj = other.gameObject();
    if (obj->CompareTag("Punch") || obj->CompareTag("GunShoks"))
        if (auto* zone = obj->GetComponent<GunPickUp>()) zone->ExitPlayer();
}

void SetOutline::Register(engine::TypeRegistry& r) {
    r.Add<SetOutline>("SetOutline")
        .Field("outlineSet", &SetOutline::outlineSet)
        .Method("OutlineEnable", &SetOutline::OutlineEnable)
        .Method("OutlineDisable", &SetOutline::OutlineDisable);
}

// The string "ResetPunch" is also the one AttackCat schedules and cancels, so the two must change
// together. The mode flags, ItemPiked and the current hit are left out: they are runtime state,
// built up by Start and the aim code.
void PlayerDetection::Register(engine::TypeRegistry& r) {
    r.Add<PlayerDetection>("PlayerDetection")
        .Field("grandma", &PlayerDetection::grandma)
        .Field("detectRange", &PlayerDetection::detectRange)
        .Field("ItemPikPos", &PlayerDetection::ItemPikPos)
        .Field("ItemPikBtn", &PlayerDetection::ItemPikBtn)
        .Field("ItemThrowBtn", &PlayerDetection::ItemThrowBtn)
        .Field("SpecialPikBtn", &PlayerDetection::SpecialPikBtn)
        .Field("Attack_Hand", &PlayerDetection::Attack_Hand)
        .Field("Grab_Hand", &PlayerDetection::Grab_Hand)
        .Field("Crosshair", &PlayerDetection::Crosshair)
        .Field("CatFoot", &PlayerDetection::CatFoot)
        .Field("CatBody", &PlayerDetection::CatBody)
        .Field("rayOffset", &PlayerDetection::rayOffset)
        .Field("QuestPanel", &PlayerDetection::QuestPanel)
        .Field("gun_Hand", &PlayerDetection::gun_Hand)
        .Field("Fire_gun", &PlayerDetection::Fire_gun)
        .Field("GunBtn", &PlayerDetection::GunBtn)
        .Field("blueBall", &PlayerDetection::blueBall)
        .Field("greenBall", &PlayerDetection::greenBall)
        .Field("yellowBall", &PlayerDetection::yellowBall)
        .Field("spawnPoint", &PlayerDetection::spawnPoint)
        .Field("Punch_Hand", &PlayerDetection::Punch_Hand)
        .Field("PunchBtn", &PlayerDetection::PunchBtn)
        .Field("punch", &PlayerDetection::punch)
        .Method("PikBox", &PlayerDetection::PikBox)
        .Method("PikSpecialItem", &PlayerDetection::PikSpecialItem)
        .Method("ThrowBox", &PlayerDetection::ThrowBox)
        .Method("ItemPikBtnStatus", &PlayerDetection::ItemPikBtnStatus)
        .Method("ItemThrowBtnStatus", &PlayerDetection::ItemThrowBtnStatus)
        .Method("GrabHandAnim", &PlayerDetection::GrabHandAnim)
        .Method("AttackHandAnim", &PlayerDetection::AttackHandAnim)
        .Method("AttackCat", &PlayerDetection::AttackCat)
        .Method("ResetPunch", &PlayerDetection::ResetPunch)
        .Method("QuestStatus", &PlayerDetection::QuestStatus)
        .Method("DieCat", &PlayerDetection::DieCat)
        .Method("GrantReward", &PlayerDetection::GrantReward)
        .Method("FireGun", &PlayerDetection::FireGun)
        .Method("AttackPunchBtn", &PlayerDetection::AttackPunchBtn)
        .Method("GetPunch", &PlayerDetection::GetPunch)
        .Method("ThrowItemRandom", &PlayerDetection::ThrowItemRandom)
        .Method("GunHandAnim", &PlayerDetection::GunHandAnim)
        .Method("PunchHandAnim", &PlayerDetection::PunchHandAnim)
        .Method("HideGun", &PlayerDetection::HideGun);
}

} // namespace game
