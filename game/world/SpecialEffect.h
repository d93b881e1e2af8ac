#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {
class TypeRegistry;
}

namespace game {

class PlayerDetection;

// Skill ids shared by the offer, the cat and the effects on the granny.
namespace skill {
inline constexpr int Fire = 0;
inline constexpr int Bees = 1;
inline constexpr int Electric = 2;
inline constexpr int Punch = 3;
inline constexpr int None = 4; // only the rotating offer's ads entry
} // namespace skill

// The skill offer panel: shows one skill when it opens and grants it on the reward of a
// rewarded ad. The rotating variant walks through every entry in turn.
class SpecialEffect : public engine::Component {
public:
    engine::Ref<PlayerDetection> detection;
    bool isMsgOffer = false;
    // Next entry of the rotating offer, shared by every panel for the program's run.
    static int offerCounter;
    bool RandomSkill = true;
    int curr_Skill = 0;
    engine::Ref<engine::Image> Skill_Img;
    engine::Ref<engine::Image> Btn_Img;
    engine::Ref<engine::Text> SkillTitle;
    engine::Ref<engine::Text> SkillDescription;
    // Sprite names and texts by skill id.
    std::vector<std::string> skills;
    std::vector<std::string> Btns;
    std::vector<std::string> TitleTxt;
    std::vector<std::string> DesTxt;
    std::vector<engine::Ref<engine::GameObject>> SkillVideos;
    engine::Ref<engine::GameObject> claimBtn;
    engine::Ref<engine::GameObject> adsBtn;

    static constexpr int kRotatingEntries = 5;

    static void Register(engine::TypeRegistry& r);

    void Start() override;
    void OnEnable() override;

    void ClaimSkill();
    void NoThanksBtn();
    void ShowInterstitial();
    void FireGun();
    void GrantReward();

private:
    void FindDetection();
};

} // namespace game
