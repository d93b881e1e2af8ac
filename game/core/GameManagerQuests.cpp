#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Prefab.h"
#include "engine/tween/UiTweens.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/core/Tutorial.h"
#include "game/world/Granny.h"

namespace game {

namespace {

struct QuestRow {
    int target;
    const char* mission;
    const char* hint;
    const char* content; // under the environment's folder; null: none
};

// Texts are shown as written, typos included: players know them.
const QuestRow kQuests[GameManager::kQuestCount] = {
    {1, "Pick Any Item and Throw on Papa Without getting caught!", "Pick Any Item and Throw on Papa!", nullptr},
    {3, "Break any 3 items in the Home!", "Break Any 3 Items in the Home!", nullptr},
    {5, "Find 5 Rubbies Hidden in the Home!", "Find 5 Rubbies Hidden in the Home!", "/LevelGem"},
    {3, "Hit 3 Object Tto the Papa!", "Hit 3 Object Tto the Papa!", nullptr},
    {2, "Find a key and Open The Quest Box!", "Find a key and Open The Quest Box!", "/LevelKeys"},
    {5, "Break any 5 items in the Home!", "Break Any 5 Items in the Home!", nullptr},
    {5, "Hit 5 Object Tto the Papa!", "Hit 5 Object Tto the Papa!", nullptr},
    {8, "Find 8 Rubbies Hidden in the Home!", "Find 8 Rubbies Hidden in the Home!", "/LevelGem"},
    {2, "Find keys and Open The Quest Box!", "Find a key and Open The Quest Box!", "/LevelKeys"},
    {2, "Enjoy The OpenWorld Experience!", "Enjoy The Free Experience!", nullptr},
};

bool InTable(int quest) { return quest >= 0 && quest < GameManager::kQuestCount; }

// Shortest text that reads back as the same float: "5", "0.2", "0.33333334".
std::string Number(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return res.ec == std::errc() ? std::string(buf, res.ptr) : std::string("0");
}

std::string Counter(float achieved, float target) { return Number(achieved) + " / " + Number(target); }

} // namespace

void GameManager::SetQuest(int quest) {
    TargetAchived = 0;
    questAdvanceStored_ = false;
    currentQuest_ = quest;
    SetText(LevelTxt, "Level " + std::to_string(quest + 1));
    EnableLevel(quest);
    if (LevelFillBar) LevelFillBar->SetFillAmount(0);
    if (!InTable(quest)) {
        engine::Log::Warning("GameManager.SetQuest: no quest " + std::to_string(quest) + " (0-9)");
        return;
    }
    const QuestRow& row = kQuests[quest];
    TotalTargets = float(row.target);
    SetText(MissionStatement, row.mission);
    SetText(TargetsTxt, quest == kFreePlayQuest ? std::string("Free") : Counter(TargetAchived, TotalTargets));
    bool hint = quest != 0 || engine::Prefs::GetInt(keys::MovePanel, 0) == 1;
    if (hint && tutorialShow) tutorialShow->ShowMsg(row.hint);
}

void GameManager::EnableLevel(int lvl) {
    engine::World& world = engine::World::Require();
    if (StageHolder) engine::DestroyImmediate(StageHolder->gameObject());
    // A holder left by scene data or an earlier manager goes too; bounded so a holder
    // that refuses to go cannot hang the set-up.
    for (int guard = 0; guard < 64; ++guard) {
        engine::GameObject* old = world.Find(HolderName);
        if (!old) break;
        engine::DestroyImmediate(old);
    }
    engine::GameObject* holder = world.CreateObject(HolderName, transform());
    StageHolder = holder->transform();
    level = nullptr;

    if (!InTable(lvl) || !kQuests[lvl].content) return;
    const engine::Prefab* templ = engine::Resources::Load(LevelHolderName + kQuests[lvl].content);
    if (!templ) return; // logged by Resources; the quest runs without content
    engine::GameObject* copy = world.Instantiate(*templ);
    if (!copy) return;
    copy->transform()->SetParent(holder->transform(), true);
    level = copy->transform();
}

void GameManager::AddTargetAchived() {
    if (failed_) return;
    // Free play counts nothing; a count there would store a quest past the last one.
    if (currentQuest_ == kFreePlayQuest) return;
    TargetAchived += 1;
    SetText(TargetsTxt, Counter(TargetAchived, TotalTargets));
    float ratio = TotalTargets > 0 ? TargetAchived / TotalTargets : 0.0f;
    engine::Log::Info("Collect Ammount : " + Number(ratio));
    if (LevelFillBar) engine::DOFillAmount(LevelFillBar.Get(), ratio, 1);
    if (TargetAchived != TotalTargets) return;

    SetShown(achivedIcon, true);
    if (SurvivalFillBar) SurvivalFillBar->SetFillAmount(1);
    if (Granny::instance) Granny::instance->StopFollowPlayer();
    // Stored now, not when the notice shows: leaving the scene during the chain must not
    // lose a quest the player saw completed.
    if (!questAdvanceStored_) {
        engine::Prefs::SetInt(keys::Quest, engine::Prefs::GetInt(keys::Quest, 0) + 1);
        questAdvanceStored_ = true;
    }
    Invoke("QuestComplete", 0.5f);
}

void GameManager::AddQuestTarget() {
    if (currentQuest_ == 0) AddTargetAchived();
}

void GameManager::StartCalCulateSurvival() {
    if (failed_) return;
    SurvivalTime = kSurvivalSeconds;
    if (survival) return; // a renewed chase resets the seconds; the bar keeps its first run
    if (SurvivalFillBar) {
        SurvivalFillBar->SetFillAmount(1);
        engine::DOFillAmount(SurvivalFillBar.Get(), 0, kSurvivalSeconds);
    }
    survival = true;
}

void GameManager::SuccessSurvival() {
    if (failed_) return;
    if (SurvivalFillBar) SurvivalFillBar->SetFillAmount(1);
    if (Granny::instance) Granny::instance->StopFollowPlayer();
    AddQuestTarget();
}

void GameManager::QuestComplete() {
    if (LevelUp && LevelUp->activeSelf()) LevelUp->SetActive(false); // so it starts again
    SetShown(LevelUp, true);
    Invoke("DisableLevlUp", 2.5f);
}

void GameManager::DisableLevlUp() {
    SetShown(LevelUp, false);
    SetShown(achivedIcon, false);
    ShowCompleteInterstitial();
    Invoke("NewQuest", 3.5f);
    CancelInvoke("DisableLevlUp");
}

void GameManager::NewQuest() {
    // The advance was stored when the target was reached; only a bare call stores it here.
    if (!questAdvanceStored_) {
        engine::Prefs::SetInt(keys::Quest, engine::Prefs::GetInt(keys::Quest, 0) + 1);
        questAdvanceStored_ = true;
    }
    SetShown(QuestUnlocked, true);
    Invoke("DisableQuest", 2);
}

void GameManager::DisableQuest() {
    SetShown(QuestUnlocked, false);
    SetQuest(engine::Prefs::GetInt(keys::Quest, 0));
    CancelInvoke("DisableQuest");
}

} // namespace game
