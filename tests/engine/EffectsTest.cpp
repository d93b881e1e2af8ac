/*
 * Runs particle systems, materials, renderers and outlines in a real World, fed from fixture
 * scenes or from objects built in the test. The fixture registers the types, loads the project and
 * adds the effects systems before each test, and Run then moves time on in fixed frames. Materials
 * are looked up by name and live apart from the World, so the fixture resets them on both sides of
 * a test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
constexpr float kStep = 0.05f;

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEngineTypes(TypeRegistry::Get());
        Project::Load(CATGAME_TEST_FIXTURES "/avfx");
        // Material changes outlive a scene load. Without this reset a colour or texture set by one
        // test could show up in the next.
        Material::ResetAll();
        AddEffectsSystems(world);
    }
    void TearDown() override {
        Material::ResetAll();
        Project::Reset();
    }
    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame count: if 0.3 / 0.05 came out just below 6, plain
        // truncation would run 5 frames.
        for (int i = 0, n = int(seconds / kStep + 0.5f); i < n; ++i) world.Frame(kStep);
    }
    World world;
};
} // namespace

TEST_F(EffectsTest, BurstReplaysOnEveryActivation) {
    world.LoadSceneFile(CATGAME_TEST_FIXTURES "/avfx/scenes/menu.yaml");
    GameObject* sparkle = world.FindByPath("Sparkle");
    auto* ps = sparkle->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->startColor, Color(1, 0.8f, 0));
    EXPECT_FALSE(ps->isPlaying()) << "inactive in the file";

    // The second round shows that switching the object off and on starts a full new burst of 12,
    // not the remains of the first.
    for (int round = 0; round < 2; ++round) {
        sparkle->SetActive(true);
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_EQ(ps->particleCount(), 12) << "round " << round;
        // Six frames reach 0.3 s, past the 0.2 s cycle but within the particles' life. Six more
        // reach 0.6 s, when the last has died.
        Run(0.3f);
        EXPECT_FALSE(ps->isEmitting()) << "one 0.2 s cycle, no loop";
        EXPECT_TRUE(ps->isPlaying()) << "particles still alive";
        Run(0.3f);
        EXPECT_EQ(ps->particleCount(), 0);
        EXPECT_FALSE(ps->isPlaying());
        sparkle->SetActive(false);
    }
}

TEST_F(EffectsTest, LoopingEmissionStopAndClear) {
    GameObject* coins = world.CreateObject("Coins");
    coins->SetActive(false); // set fields before OnEnable
    auto* ps = coins->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->loop = true;
    ps->duration = 1;
    ps->burstCount = 0;
    ps->emissionRate = 20;
    ps->startLifetime = 10;
    coins->SetActive(true);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    // 2 s at 20 per second gives 40. The margin of 1 allows for a particle due right at a frame
    // edge, and a life of 10 s means none dies during the test.
    Run(2.0f);
    EXPECT_NEAR(ps->particleCount(), 40, 1);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    // Stop ends emission only. The system counts as playing while particles are alive, which is
    // why Clear below ends it at once.
    EXPECT_TRUE(ps->isPlaying());
    Run(1.0f);
    EXPECT_NEAR(ps->particleCount(), 40, 1) << "no new particles after Stop";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->maxParticles = 5;
    // Emit works on a system that is not playing, and the request for 100 is cut to the cap of 5.
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(EffectsTest, MaterialTextureSetInOneSceneIsSeenInTheNext) {
    world.LoadSceneFile(CATGAME_TEST_FIXTURES "/avfx/scenes/menu.yaml");
    auto* preview = world.FindByPath("Preview")->GetComponent<Renderer>();
    ASSERT_NE(preview, nullptr);
    // The pointer is kept across the scene change and compared with the cat's material below,
    // which shows that both scenes share one Material object.
    Material* skin = preview->material();
    ASSERT_NE(skin, nullptr);
    // Declared in materials.yaml.
    EXPECT_EQ(skin->color(), Color(1, 0.5f, 0.25f));
    ASSERT_NE(skin->mainTexture(), nullptr);
    EXPECT_EQ(skin->mainTexture()->name(), "cat_grey");

    // The selection screen picks a coat.
    skin->SetMainTexture(Texture::Find("cat_ginger"));
    skin->SetTexture("_EmissionMap", Texture::Find("ginger_glow"));
    skin->EnableKeyword("_EMISSION");

    world.LoadSceneFile(CATGAME_TEST_FIXTURES "/avfx/scenes/game.yaml");
    // The first scene's object is gone, so the chosen texture must have come through the material.
    EXPECT_EQ(world.FindByPath("Preview"), nullptr);
    auto* cat = world.FindByPath("Cat")->GetComponent<Renderer>();
    ASSERT_NE(cat, nullptr);
    EXPECT_NE(dynamic_cast<SkinnedMeshRenderer*>(cat), nullptr);
    EXPECT_EQ(cat->sharedMaterial(), skin);
    EXPECT_EQ(cat->material()->mainTexture(), Texture::Find("cat_ginger"));
    EXPECT_EQ(cat->material()->GetTexture("_EmissionMap")->name(), "ginger_glow");
    EXPECT_TRUE(cat->material()->IsKeywordEnabled("_EMISSION"));
    // A slot that was never set reads as null.
    EXPECT_EQ(cat->material()->GetTexture("_DetailedMap"), nullptr);
    ASSERT_EQ(cat->sharedMaterials().size(), 2u);
    EXPECT_EQ(cat->sharedMaterials()[1]->name(), "Whiskers");
}

TEST_F(EffectsTest, MaterialSlotsAndGuards) {
    Material* m = Material::Find("Granny");
    EXPECT_EQ(Material::Find("Granny"), m);
    EXPECT_EQ(Material::Find(""), nullptr);
    EXPECT_EQ(m->color(), Color::white);
    // Read before the edits, so the later check shows that they raised the version. By how much is
    // left open.
    uint64_t v = m->Version();
    m->SetColor("_Color", Color::red);
    // This overload and the "_Color" property reach the same value, so the red set just before
    // must survive.
    m->SetColor(Color(std::nanf(""), 0, 0));
    EXPECT_EQ(m->color(), Color::red) << "a NaN colour is refused";
    m->SetTexture("_DetailedMap", Texture::Find("apron"));
    // Setting null empties a slot that held a texture.
    m->SetTexture("_DetailedMap", nullptr);
    EXPECT_EQ(m->GetTexture("_DetailedMap"), nullptr);
    EXPECT_GT(m->Version(), v);
    EXPECT_EQ(Texture::Find(""), nullptr);
}

TEST_F(EffectsTest, BadMaterialFileChangesNothing) {
    Material::Find("CatSkin"); // from the fixture declarations
    std::string path = testing::TempDir() + "/bad_materials.yaml";
    {
        // The inner block closes the stream, so the text is on disk before LoadCatalog opens the
        // file.
        std::ofstream f(path);
        f << "materials:\n  - name: Rug\n    color: [1, 0, 0]\n  - name: Sofa\n    color: [1, 0]\n";
    }
    try {
        Material::LoadCatalog(path);
        ADD_FAILURE() << "a two-channel colour was accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("bad_materials.yaml:5:"), std::string::npos) << e.what();
    }
    // Find gives a Material even for a name with no loaded declaration, and its colour starts as
    // white.
    EXPECT_EQ(Material::Find("Rug")->color(), Color::white) << "nothing of a bad file is taken";
    EXPECT_EQ(Material::Find("CatSkin")->color(), Color(1, 0.5f, 0.25f));
}

TEST_F(EffectsTest, RendererBoundsFollowTheTransform) {
    struct Case {
        MeshKind mesh;
        glm::vec3 scale;
        glm::vec3 euler;
        glm::vec3 size;
    };
    // A yaw of 90 swaps x and z, so {2, 1, 4} becomes {4, 1, 2}. The capsule is 2 high and 1 wide,
    // and a roll of 90 lays it along x. The plane is 10 by 10 with no thickness, so a scale of 0.5
    // gives {5, 0, 5}.
    const Case cases[] = {
        {MeshKind::Box, {2, 1, 4}, {0, 0, 0}, {2, 1, 4}},
        {MeshKind::Box, {2, 1, 4}, {0, 90, 0}, {4, 1, 2}},
        {MeshKind::Capsule, {1, 1, 1}, {0, 0, 90}, {2, 1, 1}},
        {MeshKind::Plane, {0.5f, 1, 0.5f}, {0, 0, 0}, {5, 0, 5}},
    };
    for (const Case& c : cases) {
        GameObject* o = world.CreateObject("Prop");
        o->transform()->SetPosition({1, 2, 3});
        o->transform()->SetLocalScale(c.scale);
        o->transform()->SetEulerAngles(c.euler);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = c.mesh;
        // No frame runs between the transform changes and this call, so the bounds must reflect
        // the transform as it stands now.
        Bounds b = r->bounds();
        EXPECT_NEAR(glm::distance(b.center(), glm::vec3(1, 2, 3)), 0, 1e-4f);
        EXPECT_NEAR(glm::distance(b.size(), c.size), 0, 1e-4f) << int(c.mesh) << " " << c.euler.y;
        DestroyImmediate(o);
    }
}

TEST_F(EffectsTest, OutlineAndColourOverrideFromSceneData) {
    world.LoadSceneFile(CATGAME_TEST_FIXTURES "/avfx/scenes/game.yaml");
    GameObject* cat = world.FindByPath("Cat");
    auto* outline = cat->GetComponent<Outline>();
    ASSERT_NE(outline, nullptr);
    EXPECT_FALSE(outline->enabled());
    EXPECT_EQ(outline->mode, OutlineMode::OutlineVisible);
    EXPECT_FLOAT_EQ(outline->outlineWidth, 4);
    EXPECT_EQ(outline->outlineColor, Color(1, 1, 0));
    outline->SetEnabled(true); // aimed at
    EXPECT_TRUE(outline->isActiveAndEnabled());

    auto* r = cat->GetComponent<Renderer>();
    // Until an override is set, the draw colour is the material's own.
    EXPECT_EQ(r->DrawColor(), Color(1, 0.5f, 0.25f));
    r->SetColorOverride(Color::blue);
    EXPECT_EQ(r->DrawColor(), Color::blue);
    EXPECT_EQ(r->material()->color(), Color(1, 0.5f, 0.25f)) << "the override leaves the shared material alone";
}
