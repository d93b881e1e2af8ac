#pragma once
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Outline.h"
#include "engine/render/Ray.h"
#include "engine/ui/Graphic.h"

namespace game {

class GameManager;
class Ads_Manager;
class SetOutline;
class Item;
class GunShot;

// Switches one aimable item's outline; remembers whether it was the one that lit it.
class SetOutline : public engine::Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(engine::TypeRegistry& r);
    engine::Ref<engine::Outline> outlineSet;
    bool Toogle = false;

    void OutlineEnable();
    void OutlineDisable();
    void OnDisable() override { OutlineDisable(); }
};

// The cat's aim and interaction: outlines what the crosshair is on, picks and throws
// items, the paw attack, pick-ups the cat walks into, hint hands and the quest panel.
// Lives on the cat itself, whose trigger collider gathers the pick-ups.
class PlayerDetection : public engine::Component {
public:
    // Its fields and methods for scene data, delayed calls and buttons.
    static void Register(engine::TypeRegistry& r);
    static engine::Ref<PlayerDetection> instance;

    engine::Ref<GameManager> gameManager;
    engine::Ref<Ads_Manager> mediation;
    engine::Ray ray;
    std::optional<engine::RaycastHit> hit;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Transform> grandma;
    float detectRange = 10;
    engine::Ref<engine::Transform> ItemPikPos;
    engine::Ref<engine::Transform> ItemPiked;
    engine::Ref<engine::Transform> Mousemachine;
    glm::vec3 hitPoint{0};
    bool isPunch = false;
    engine::Ref<engine::GameObject> ItemPikBtn;
    engine::Ref<engine::GameObject> ItemThrowBtn;
    engine::Ref<engine::GameObject> SpecialPikBtn;
    engine::Ref<engine::GameObject> Attack_Hand;
    engine::Ref<engine::GameObject> Grab_Hand;
    engine::Ref<engine::Image> Crosshair;
    bool isdetect = false;
    bool ispikItem = false;
    engine::Ref<engine::GameObject> CatFoot;
    engine::Ref<engine::GameObject> CatBody;
    // ---- skills (PlayerDetectionSkills.cpp) ----
    engine::Ref<engine::GameObject> gun_Hand;
    engine::Ref<engine::GameObject> Fire_gun;
    engine::Ref<engine::GameObject> GunBtn;
    int curr_skill = 0;
    // Shot templates: resource paths of the fire, bees and electric shots.
    std::string blueBall, greenBall, yellowBall;
    // The loaded shot, until it is fired.
    engine::Ref<GunShot> fireball;
    engine::Ref<engine::Transform> spawnPoint;
    // Punch-aim mode: armed by the punch skill, which also reads ishitGranny.
    bool isGetPunch = false;
    bool ishitGranny = false;
    engine::Ref<engine::GameObject> Punch_Hand;
    engine::Ref<engine::GameObject> PunchBtn;
    engine::Ref<engine::GameObject> punch;
    engine::Ref<SetOutline> setOutline;
    glm::vec3 rayOffset{0};
    bool isQuestOpen = false;
    engine::Ref<engine::GameObject> QuestPanel;
    // Set by DieCat: the caught look is on (kept readable for the game core's checks).
    bool caught = false;

    static constexpr float kPunchWindow = 0.5f;
    static constexpr float kPawReach = 1.1f;
    static constexpr float kMachineReach = 2.0f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void PikBox();
    void PikSpecialItem();
    void ThrowBox();
    void ItemPikBtnStatus(bool en);
    void ItemThrowBtnStatus(bool en);
    void GrabHandAnim();
    void AttackHandAnim();
    void AttackCat();
    void ResetPunch();
    void QuestStatus();
    // Switches the cat to its caught look.
    void DieCat();

    // Skills.
    void GrantReward(int skill);
    void FireGun();
    void AttackPunchBtn();
    void GetPunch();
    void ThrowItemRandom();
    void GunHandAnim();
    void PunchHandAnim();
    void HideGun();

    // The screen point the aim ray goes through: the crosshair (screen centre, plus
    // rayOffset when asked).
    glm::vec3 CrosshairScreenPoint(bool withOffset) const;
    // The ray the aim casts along: origin on the near plane at the crosshair, camera forward.
    std::optional<engine::Ray> AimRay(bool withOffset) const;

private:
    void Detect();
    void Hold();
    void PunchAim();
    // Shared start of the hold and punch aims: the glow goes, the aim point is what the ray hits now.
    bool CastHoldAim();
    // Casts the aim ray; the held item never blocks its own aim.
    std::optional<engine::RaycastHit> Cast(bool withOffset);
    void SetCrosshair(const engine::Color& c);
    void ClearOutline();
    void MachineButton(engine::Transform* machine, bool show);
    void CountFor(int questA, int questB);
    // Drops the held item with a push, as a skill grant does.
    void DropHeldItem();
    void LoadShot(int skill);
};

} // namespace game
