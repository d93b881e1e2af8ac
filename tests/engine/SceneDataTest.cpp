/*
 * Checks how scene text becomes live objects, and what happens when it cannot. Most tests hand
 * inline YAML to SceneBuilder::ParseText and look at the resulting scene or at the DataError
 * thrown; the others load through World or from a project written to a temporary directory. The
 * fixture registers the test component types and loads the core project before each test, then
 * resets it, because Project is shared by the whole process. The cases cover error positions,
 * refused loads, prefab overrides, setter fields and scene names.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CoreTestTypes.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/YamlFile.h"

using namespace engine;

namespace {
// One bad file and the error it must give. The name only labels failures, line counts from 1, and
// message has to appear somewhere in the error text.
struct ErrorCase {
    const char* name;
    const char* text;
    int line;
    const char* message;
};

class SceneDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ParseText refuses component types it does not know, so Probe has to be registered before
        // any text naming it is parsed. This runs before each test, so registering must stand
        // being repeated.
        coretest::RegisterCoreTestTypes();
        Project::Load(CATGAME_TEST_FIXTURES "/core");
    }
    // Keeps one test's project from leaking into the next.
    void TearDown() override { Project::Reset(); }
};
} // namespace

TEST_F(SceneDataTest, BadFilesAreRefusedWithFileLineAndWhat) {
    // The expected line is that of the offending entry, not of the object around it: for the
    // unknown field it is 5, where colour stands, although the component starts on 4.
    const ErrorCase cases[] = {
        {"unknown component", "objects:\n  - name: A\n    components:\n      - type: Nope\n", 4, "unknown component 'Nope'"},
        {"unknown field", "objects:\n  - name: A\n    components:\n      - type: Probe\n        colour: 3\n", 5,
         "unknown field 'colour' of Probe"},
        {"wrong type int", "objects:\n  - name: A\n    components:\n      - {type: Probe, count: many}\n", 4,
         "expected an integer, got 'many'"},
        {"wrong type vector", "objects:\n  - name: A\n    components:\n      - type: Probe\n        offset: [1, 2]\n", 5,
         "expected a list of 3 numbers"},
        {"wrong type bool", "objects:\n  - name: A\n    active: maybe\n", 3, "expected true or false"},
        {"unresolved reference", "objects:\n  - name: A\n    components:\n      - {type: Probe, target: B/C}\n", 4,
         "reference 'B/C' resolves to nothing"},
        {"reference below a missing child",
         "objects:\n  - name: B\n  - name: A\n    components:\n      - {type: Probe, target: B/C}\n", 5,
         "no 'C' under 'B'"},
        {"ambiguous path",
         "objects:\n  - name: B\n    children:\n      - name: C\n      - name: C\n  - name: A\n    components:\n"
         "      - {type: Probe, target: B/C}\n",
         8, "ambiguous path 'B/C': 2 objects named 'C' under 'B'"},
        {"ambiguous root", "objects:\n  - name: B\n  - name: B\n  - name: A\n    components:\n      - {type: Probe, target: B}\n",
         6, "ambiguous path 'B'"},
        {"component missing on target",
         "objects:\n  - name: B\n  - name: A\n    components:\n      - {type: Probe, peer: B}\n", 5, "'B' has no Probe component"},
        {"unknown tag", "objects:\n  - name: A\n    tag: Dragon\n", 3, "unknown tag 'Dragon'"},
        {"unknown layer", "objects:\n  - name: A\n    layer: Lava\n", 3, "unknown layer 'Lava'"},
        {"unknown object key", "objects:\n  - name: A\n    colour: red\n", 3, "unknown object key 'colour'"},
        {"missing prefab", "objects:\n  - prefab: Nope\n", 2, "prefab 'Nope'"},
        {"syntax", "objects:\n  - name: A\n    components: [\n", 4, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // No such file exists. The second argument is only the name that errors are reported
            // under.
            SceneBuilder::ParseText(c.text, "fixture.yaml");
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted a bad file";
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind("fixture.yaml:" + std::to_string(c.line) + ":", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(SceneDataTest, ARefusedSceneLeavesTheRunningSceneAlone) {
    World world;
    world.LoadSceneNow(0);
    ASSERT_EQ(world.ActiveScene()->name, "Scene A");
    LogCapture log;
    // A file that cannot be read is reported as a logged error, not as an exception to the caller.
    world.LoadSceneFile(CATGAME_TEST_FIXTURES "/core/no-such-scene.yaml");
    EXPECT_EQ(world.ActiveScene()->name, "Scene A");
    // Looks for an object as well as the scene's name, since a half-done load could keep the name
    // and lose the contents.
    EXPECT_NE(world.FindByPath("A1"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no-such-scene.yaml"));
    world.LoadScene(7); // not in the build list
    // The frame runs before the checks, so a load that is put off until the next frame would show
    // up in them.
    world.Frame(0.02f);
    EXPECT_EQ(world.ActiveScene()->name, "Scene A");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "build index 7"));
}

TEST_F(SceneDataTest, FieldsTransformsAndPrefabOverrides) {
    // The points of A name its own children, which come later in the text, so references can only
    // be resolved once the objects exist. Override keys are paths inside the prefab: the dot is
    // its root and Lid a child.
    auto scene = SceneBuilder::ParseText(R"(
name: Fields
objects:
  - name: A
    tag: Gem
    layer: Item
    static: true
    position: [1, 2, 3]
    rotation: [0, 90, 0]
    scale: 2
    components:
      - type: Probe
        label: a
        count: 3
        speed: 1.5
        flag: true
        offset: [1, 0, -1]
        points: [A/P1, A/P2]
        enabled: false
    children:
      - {name: P1, position: [0, 0, 1]}
      - {name: P2}
  - prefab: Crate
    name: Big Crate
    overrides:
      ".": {Probe: {label: big}, position: [9, 0, 0]}
      "Lid": {active: false, Probe: {target: A}}
)",
                                          "fields.yaml");
    World world;
    ASSERT_EQ(scene->Roots().size(), 2u);
    GameObject& a = *scene->Roots()[0];
    EXPECT_EQ(a.tag, "Gem");
    // The file gives the layer by name and the object stores its number; Item is 8.
    EXPECT_EQ(a.layer, 8);
    EXPECT_TRUE(a.isStatic);
    auto* p = a.GetComponent<coretest::Probe>();
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(p->offset, glm::vec3(1, 0, -1));
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[1]->gameObject()->name, "P2");
    // Rotated a quarter turn about Y and scaled by 2: the child at local +Z lands at world +X * 2.
    glm::vec3 p1 = p->points[0]->TransformPoint({0, 0, 0});
    // Traced: (0, 0, 1) scaled by 2 is (0, 0, 2), the turn makes it (2, 0, 0), and adding A's
    // position (1, 2, 3) gives (3, 2, 3).
    EXPECT_NEAR(p1.x, 3, 1e-4);
    EXPECT_NEAR(p1.y, 2, 1e-4);
    EXPECT_NEAR(p1.z, 3, 1e-4);

    GameObject& crate = *scene->Roots()[1];
    // Roots keep the order of the file, so the crate is second. Its name comes from the instance
    // entry, its label and position from the root override.
    EXPECT_EQ(crate.name, "Big Crate");
    EXPECT_EQ(crate.GetComponent<coretest::Probe>()->label, "big");
    EXPECT_EQ(crate.transform()->localPosition(), glm::vec3(9, 0, 0));
    GameObject* lid = crate.transform()->Find("Lid")->gameObject();
    EXPECT_FALSE(lid->activeSelf());
    EXPECT_EQ(lid->GetComponent<coretest::Probe>()->target.Get(), &a); // override resolved in the scene
}

namespace {
// A component whose setter leaves traces: it clamps the level and counts its calls, so the test
// can tell a call of the setter from a direct write to the field.
class Gauge : public Component {
public:
    float level = 0;
    int sets = 0;
    void SetLevel(float v) {
        level = std::clamp(v, 0.0f, 1.0f);
        ++sets;
    }
    // These two exist for their parameter types: one takes a reference directly, the other holds
    // references inside a vector.
    void SetTarget(Ref<GameObject>) {}
    void SetPoints(std::vector<Ref<Transform>>) {}
};
} // namespace

// A setter field gets the value read; one that would hold a reference is refused when
// registered (the reference resolves after the setter has run, into a value gone by then).
TEST_F(SceneDataTest, SetterFieldsTakeValuesAndRefuseReferences) {
    auto& r = TypeRegistry::Get();
    r.Add<Gauge>("Gauge").Setter("level", &Gauge::SetLevel);
    auto scene = SceneBuilder::ParseText("objects:\n  - name: G\n    components:\n      - {type: Gauge, level: 3}\n",
                                         "gauge.yaml");
    auto* g = scene->Roots().at(0)->GetComponent<Gauge>();
    ASSERT_NE(g, nullptr);
    // The file says 3, and only SetLevel turns that into 1. The count below shows that it ran
    // exactly once.
    EXPECT_EQ(g->level, 1.0f);
    EXPECT_EQ(g->sets, 1);
    // The refusal comes while registering, before any file uses the field, and covers both a plain
    // reference and a list of them.
    EXPECT_THROW(r.Add<Gauge>("Gauge").Setter("target", &Gauge::SetTarget), std::logic_error);
    EXPECT_THROW(r.Add<Gauge>("Gauge").Setter("points", &Gauge::SetPoints), std::logic_error);
}

// The build list learns scene names from the files' heads; whatever the head looks like, the
// name must be the one a full read of the file gives (else the file's name without .yaml).
TEST_F(SceneDataTest, BuildListNamesAreThoseOfAFullRead) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's directory.
    // Leftovers under the same name are removed first.
    fs::path dir = fs::temp_directory_path() / ("scenenames-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    // Heads that a simple line scan could misread: comments, CRLF, values folded over lines,
    // quotes, anchors, nulls, and a name that comes late, indented or not at all. For example, Two
    // followed by an indented lines reads as "Two lines".
    const char* heads[] = {
        "name: Entry\nobjects: []\n",
        "# a comment\n\n# another\nname: Cat Main GamePlay_OfficeEnv\nobjects: []\n",
        "name: Entry # the first scene\nobjects: []\n",
        "name: Entry\r\nobjects: []\r\n",
        "name: v1.2-final\nsettings: {}\n",
        "name: Two\n  lines\nobjects: []\n",
        "name: Two\n\n  paragraphs\nobjects: []\n",
        "name:  Two  spaces \nobjects: []\n",
        "name: 'Quoted # not a comment'\nobjects: []\n",
        "name: \"Tab\\there\"\nobjects: []\n",
        "name: a:b\nobjects: []\n",
        "name: &anchor Anchored\nobjects: []\n",
        "name: ~\nobjects: []\n",
        "name: null\nobjects: []\n",
        "name: Entry\nobjects: []\nname2: x\n",
        "name: >\n  Folded\nobjects: []\n",
        "name: Flow\n? objects\n: []\n",
        "objects: []\nname: Later\n",
        "objects: []\n",
        " name: Indented\n",
    };
    std::string build = "scenes:\n";
    for (size_t i = 0; i < std::size(heads); ++i) {
        std::string file = "s" + std::to_string(i) + ".yaml";
        // Binary mode keeps the CRLF case intact on platforms that translate line ends. The
        // temporary stream closes at the end of the statement, so the file is complete before the
        // project loads.
        std::ofstream(dir / "scenes" / file, std::ios::binary) << heads[i];
        build += "  - " + file + "\n";
    }
    std::ofstream(dir / "build.yaml") << build;
    // Replaces the core project that SetUp loaded.
    Project::Load(dir.string());
    ASSERT_EQ(Project::SceneCount(), int(std::size(heads)));
    for (size_t i = 0; i < std::size(heads); ++i) {
        SCOPED_TRACE(heads[i]);
        std::string path = (dir / "scenes" / ("s" + std::to_string(i) + ".yaml")).string();
        YAML::Node doc = ReadYamlFile(path);
        // The expected name comes from parsing the whole file, not from a handwritten list. A null
        // name still counts as present, so only a file without the key falls back: the one holding
        // just objects expects s18.
        std::string expected = doc["name"] ? doc["name"].Scalar() : "s" + std::to_string(i);
        EXPECT_EQ(Project::SceneNameAt(int(i)), expected);
    }
    Project::Reset();
    fs::remove_all(dir);
}
