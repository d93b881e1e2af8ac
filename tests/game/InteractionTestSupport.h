#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/GameModule.h"
#include "game/core/GameManager.h"
#include "game/core/PrefKeys.h"
#include "game/world/Item.h"
#include "game/world/PlayerDetection.h"

namespace interactiontest {

// One fixed step per frame, so every frame sees the physics of the last one.
constexpr float kStep = 0.02f;

// Stands in for the mouse machine and the balloon: records what the cat and items ask.
class FakeProp : public engine::Component {
public:
    int playShown = -1; // last PlayBtnStatus argument, -1 never asked
    int effects = 0;
    void PlayBtnStatus(bool en) { playShown = en ? 1 : 0; }
    void Effect() { ++effects; }
};

class InteractionTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = engine::TypeRegistry::Get();
        engine::RegisterEngineTypes(r);
        game::RegisterGameTypes(r);
        if (!r.Find("TestProp"))
            r.Add<FakeProp>("TestProp").Method("PlayBtnStatus", &FakeProp::PlayBtnStatus).Method("Effect", &FakeProp::Effect);
        engine::Project::Load(CATGAME_TEST_FIXTURES "/interaction");
        engine::Prefab::ClearCache();
        engine::Prefs::OpenInMemory();
        engine::AddEngineSystems(world);
        Fresh();
    }
    // A new room with nothing stored: each case of a table starts here.
    void Fresh() {
        engine::Prefs::DeleteAll();
        world.LoadSceneFile(CATGAME_TEST_FIXTURES "/interaction/scenes/room.yaml");
        world.Frame(kStep);
        pd = Obj("Cat")->GetComponent<game::PlayerDetection>();
        gm = Obj("Game")->GetComponent<game::GameManager>();
        ASSERT_NE(pd, nullptr);
        ASSERT_NE(gm, nullptr);
    }
    void TearDown() override { engine::Project::Reset(); }

    engine::GameObject* Obj(const std::string& path) {
        auto* o = world.FindByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return o;
    }
    game::Item* ItemOf(const std::string& path) { return Obj(path)->GetComponent<game::Item>(); }
    bool Shown(const std::string& path) { return Obj(path)->activeSelf(); }
    void Run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds / kStep)); i < n; ++i) world.Frame(kStep);
    }
    // Puts an object on the aim line (x = 0, eye height) at depth z.
    void OnAim(const std::string& path, float z = 2) { Obj(path)->transform()->SetPosition({0, 1.5f, z}); }
    engine::Color Cross() { return Obj("Canvas/Crosshair")->GetComponent<engine::Image>()->color; }
    int OneShots(const std::string& clip) {
        return world.GetSystem<engine::AudioSystem>()->Recording()->Count(engine::AudioCueKind::PlayOneShot, clip);
    }
    static int Stored(const char* key) { return engine::Prefs::GetInt(key, 0); }
    static void Store(const char* key, int v) { engine::Prefs::SetInt(key, v); }
    // Stores the quest and sets it up, as a scene start does: deeds count against it.
    void PlayQuest(int quest) {
        Store(game::keys::Quest, quest);
        gm->SetQuest(quest);
    }
    int Layer(const char* name) { return engine::Project::NameToLayer(name); }

    // Aims at the item, picks it and waits out the pick tween.
    // Aims at the item, picks it and waits out the pick tween. Returns the item's object
    // (its path changes once it sits in the paw).
    engine::GameObject* PickAndSettle(const std::string& path, float settle = 0.4f) {
        engine::GameObject* o = Obj(path);
        OnAim(path);
        Run(0.06f);
        EXPECT_EQ(pd->ItemPiked.Get(), o->transform()) << "aim did not reach " << path;
        pd->PikBox();
        Run(settle);
        return o;
    }

    engine::World world;
    game::PlayerDetection* pd = nullptr;
    game::GameManager* gm = nullptr;
};

inline const engine::Color kGreen{0, 1, 0, 1};
inline const engine::Color kRed{1, 0, 0, 1};
inline const engine::Color kWhite{1, 1, 1, 1};

} // namespace interactiontest
