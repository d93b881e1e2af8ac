// The home with the cat walking, the granny chasing and a few throws, stepped a fixed
// number of frames from a fixed seed: the hash of every transform and of what happened
// (sounds, log lines) must not move. A change that alters the order of events or the
// simulation fails here; whoever changes kExpected writes in the commit why the run
// legitimately differs now.
#include <gtest/gtest.h>

#include "engine/core/Hash.h"
#include "ShippedContent.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/glue/Modules.h"
#include "engine/math/Random.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Controls.h"
#include "game/GameModule.h"
#include "game/core/PrefKeys.h"
#include "game/world/Granny.h"
#include "game/world/Item.h"
#include "game/world/PlayerDetection.h"

namespace {

constexpr uint64_t kExpected = 0x04eafc25f3d1f44aull;
constexpr int kFrames = 900; // 15 s at 60 frames a second
constexpr float kStep = 1 / 60.f;

class Fnv {
public:
    void Bytes(const void* p, size_t n) { h_ = engine::Fnv1a(h_, p, n); }
    void Text(const std::string& s) {
        Bytes(s.data(), s.size());
        Bytes("\n", 1);
    }
    void Float(float f) {
        if (f == 0.0f) f = 0.0f; // -0 and 0 are the same place
        uint32_t bits = std::bit_cast<uint32_t>(f);
        Bytes(&bits, sizeof bits);
    }
    void Vec(const glm::vec3& v) {
        for (int i = 0; i < 3; ++i) Float(v[i]);
    }
    uint64_t Value() const { return h_; }

private:
    uint64_t h_ = engine::kFnvOffset;
};

void HashTree(Fnv& h, engine::GameObject& o) {
    h.Text(o.name);
    h.Bytes(o.activeSelf() ? "1" : "0", 1);
    auto* t = o.transform();
    h.Vec(t->position());
    glm::quat q = t->rotation();
    for (int i = 0; i < 4; ++i) h.Float(q[i]);
    h.Vec(t->localScale());
    for (auto& c : o.Children()) HashTree(h, *c);
}

class DeterminismTest : public ::testing::Test {
protected:
    void SetUp() override {
        gametest::UseShippedContent(true);
        engine::Prefs::SetInt(game::keys::Quest, 3); // hit the granny: throws and chases
        engine::Application::Reset();
        engine::Controls::ClearOverrides();
        engine::Random::InitState(1);
        engine::AddEngineSystems(world);
    }
    void TearDown() override {
        engine::Controls::ClearOverrides();
        engine::Application::Reset();
        engine::Project::Reset();
    }

    // Picks the nearest item that is not held yet: the cat's grab, without the aim.
    void GrabSomething() {
        auto* pd = game::PlayerDetection::instance.Get();
        if (!pd || pd->ispikItem) return;
        game::Item* best = nullptr;
        float bestDistance = 0;
        for (auto* item : world.FindObjectsOfType<game::Item>()) {
            if (!item->enabled()) continue; // thrown already
            float d = glm::length(item->transform()->position() - pd->transform()->position());
            if (!best || d < bestDistance) best = item, bestDistance = d;
        }
        if (!best) return;
        pd->ItemPiked = best->transform();
        pd->PikBox();
    }

    engine::World world;
};

TEST_F(DeterminismTest, TheHomeRunHashesToTheCheckedInValue) {
    engine::LogCapture logs;
    world.LoadSceneNow("Cat Main GamePlay");
    ASSERT_NE(world.ActiveScene(), nullptr);
    ASSERT_EQ(world.ActiveScene()->name, "Cat Main GamePlay");

    engine::RandomSource walk(7);
    for (int frame = 0; frame < kFrames; ++frame) {
        if (frame % 45 == 0) {
            engine::Controls::SetAxisOverride("Horizontal", walk.Range(-1.0f, 1.0f));
            engine::Controls::SetAxisOverride("Vertical", walk.Range(0.2f, 1.0f));
        }
        if (frame == 120)
            if (auto* g = game::Granny::instance.Get()) g->GrannyFollow(false); // hit: she chases
        if (frame % 150 == 60) GrabSomething();
        if (frame % 150 == 100)
            if (auto* pd = game::PlayerDetection::instance.Get()) pd->ThrowBox();
        world.Frame(kStep);
    }

    int thrown = 0;
    for (auto* item : world.FindObjectsOfType<game::Item>()) thrown += item->enabled() ? 0 : 1;
    EXPECT_GE(thrown, 3) << "the fixture throws less than it should";
    EXPECT_TRUE(logs.Contains("Collision")) << "a throw hit something";

    Fnv h;
    for (engine::GameObject* root : world.Roots()) HashTree(h, *root);
    if (auto* audio = world.GetSystem<engine::AudioSystem>())
        if (auto* rec = audio->Recording())
            for (auto& e : rec->Entries()) h.Text(std::to_string(int(e.kind)) + " " + e.cue.source + " " + e.cue.clip);
    for (auto& line : logs.Lines()) h.Text(line.text);

    EXPECT_EQ(h.Value(), kExpected) << std::hex << "the run now hashes to 0x" << h.Value();
}

} // namespace
