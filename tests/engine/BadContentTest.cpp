/*
 * Feeds malformed or extreme scene text, prefabs, YAML files and navigation geometry to the
 * loaders and checks that each is refused with a message saying where and what. Most cases are
 * table rows run by one loop; scene rows go through Refusal, which turns both outcomes into a
 * string so they can be compared alike. Parsing problems must arrive as DataError, while the bake
 * answers with null and a logged error. Rows that name Probe or Crate depend on the types and the
 * core project set up by the fixture. Values at or just inside the limits are checked too, so a
 * bound that became too strict would also fail.
 */
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CoreTestTypes.h"
#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/YamlFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class BadContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows use engine components such as BoxCollider and Camera as well as the test type
        // Probe, so both sets have to be registered.
        RegisterEngineTypes(TypeRegistry::Get());
        coretest::RegisterCoreTestTypes();
        Project::Load(CATGAME_TEST_FIXTURES "/core");
    }
    // Project is reached through static calls, so whatever a test loaded, such as the badcontent
    // project, would otherwise still be there for the next one.
    void TearDown() override { Project::Reset(); }

    // Returns the DataError's message, or the word "accepted" when the text parses. Only DataError
    // is caught: an exception of another type escapes and fails the test.
    static std::string Refusal(const std::string& text) {
        try {
            SceneBuilder::ParseText(text, "bad.yaml");
        } catch (const DataError& e) {
            return e.what();
        }
        return "accepted";
    }
};

// Six levels of ten aliases each: a few hundred bytes that read as a million values.
std::string Laughs() {
    // The seed holds 10 values and each later line lists the one before it ten times: a1 stands
    // for 100 values, a2 for 1,000 and a5 for 1,000,000, five times the 200000 named in the
    // expected message.
    std::string text = "a0: &a0 [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\n";
    for (int i = 1; i < 6; ++i) {
        std::string prev = "*a" + std::to_string(i - 1);
        // The first alias is written with the opening bracket, so the inner loop starts at 1 and
        // adds the other nine, each with its comma in front.
        text += "a" + std::to_string(i) + ": &a" + std::to_string(i) + " [" + prev;
        for (int k = 1; k < 10; ++k) text += ", " + prev;
        text += "]\n";
    }
    return text;
}

// Puts empty lists inside one another: Nested(2) gives "objects: [[]]". The depth decides which
// rule answers: 90 passes the depth check, 150 breaks the limit of 100 levels, and 5000 is stopped
// by the parser itself.
std::string Nested(int depth) { return "objects: " + std::string(size_t(depth), '[') + std::string(size_t(depth), ']') + "\n"; }
} // namespace

// Each case once crashed (use after free, a Recast assertion) or loaded an impossible value silently.
TEST_F(BadContentTest, ImpossibleContentIsRefusedWithFileLineAndWhat) {
    struct Case {
        const char* name;
        std::string text;
        const char* where;
        const char* message;
    } cases[] = {
        {"duplicate key", "objects:\n  - name: A\n    name: B\n", "bad.yaml:3:", "duplicate key 'name'"},
        {"list field read twice", "objects:\n  - name: A\n    components:\n      - type: Probe\n        points: [A]\n"
                                  "        points: [A, A]\n",
         "bad.yaml:6:", "duplicate key 'points'"},
        {"two overrides reach the root", "objects:\n  - prefab: Crate\n    overrides:\n      \".\": {Probe: {label: x}}\n"
                                         "      \"\": {Probe: {label: y}}\n",
         "bad.yaml:5:", "overrides '.' and '' reach the same object"},
        {"trailing slash reaches the same child", "objects:\n  - prefab: Crate\n    overrides:\n      Lid: {active: false}\n"
                                                  "      Lid/: {active: true}\n",
         "bad.yaml:5:", "overrides 'Lid' and 'Lid/' reach the same object"},
        {"nested too deep", Nested(150), "bad.yaml:1:", "nested deeper than 100 levels"},
        {"nested past the parser's own limit", Nested(5000), "bad.yaml:1:", "nested too deep"},
        {"aliases multiplied", Laughs(), "bad.yaml:1:", "more than 200000 values"},
        {"negative box size", "objects:\n  - name: A\n    components:\n      - {type: BoxCollider, size: [1, -2, 1]}\n",
         "bad.yaml:4:", "BoxCollider.size must be from 0 to 10000, got -2"},
        {"collider 30 km long", "objects:\n  - name: A\n    components:\n      - {type: BoxCollider, size: [30000, 1, 1]}\n",
         "bad.yaml:4:", "BoxCollider.size must be from 0"},
        {"zero mass", "objects:\n  - name: A\n    components:\n      - {type: Rigidbody, mass: 0}\n", "bad.yaml:4:",
         "Rigidbody.mass must be above 0"},
        {"field of view 0", "objects:\n  - name: A\n    components:\n      - {type: Camera, fieldOfView: 0}\n",
         "bad.yaml:4:", "Camera.fieldOfView must be above 0 and below 180, got 0"},
        {"priority past 99", "objects:\n  - name: A\n    components:\n      - {type: NavMeshAgent, avoidancePriority: 100}\n",
         "bad.yaml:4:", "NavMeshAgent.avoidancePriority must be from 0 to 99, got 100"},
        {"scale 1e38", "objects:\n  - name: A\n    scale: 1e38\n", "bad.yaml:3:", "scale must be from -10000 to 10000"},
        {"scale of two numbers", "objects:\n  - name: A\n    scale: [0.3, 0.14]\n", "bad.yaml:3:",
         "scale takes one number or three, got two"},
        {"far away", "objects:\n  - name: A\n    position: [1000000, 0, 0]\n", "bad.yaml:3:", "position must be from"},
        {"override with a bad size", "objects:\n  - prefab: Crate\n    overrides:\n      Lid: {position: [0, 1e9, 0]}\n",
         "bad.yaml:4:", "position must be from"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string what = Refusal(c.text);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // starts-with test: file and line must lead the message. A row that was accepted fails
        // here too.
        EXPECT_EQ(what.rfind(c.where, 0), 0u) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
    // At the limits: still loads.
    EXPECT_EQ(Refusal("objects:\n  - name: A\n    scale: 0\n    position: [100000, -100000, 0]\n    components:\n"
                      "      - {type: BoxCollider, size: [10000, 0, 1]}\n      - {type: Camera, fieldOfView: 179.9}\n"),
              "accepted");
    // Ninety levels are within the depth limit, so the refusal comes from the next rule: the first
    // entry of objects is a list, not a map.
    EXPECT_EQ(Refusal(Nested(90)), "bad.yaml:1: an object must be a map");
}

TEST_F(BadContentTest, AListReadTwiceKeepsEarlierReferencesSafe) {
    // Two reads of one list field in one file (a component and an override of it): the references
    // deferred by the first read must not bind into freed elements.
    auto scene = SceneBuilder::ParseText("objects:\n  - name: A\n  - name: B\n", "ab.yaml");
    LoadContext ctx("ab.yaml");
    std::vector<Ref<Transform>> points;
    // The first read defers names for three elements, the second leaves a list of one. What was
    // deferred for the old elements must come to nothing, and the remaining element must bind to
    // B.
    FieldCodec<std::vector<Ref<Transform>>>::Read(points, YAML::Load("[A, B, A]"), ctx);
    FieldCodec<std::vector<Ref<Transform>>>::Read(points, YAML::Load("[B]"), ctx);
    std::vector<GameObject*> scope;
    // These are plain pointers into objects the scene owns, so the scene has to live until the
    // last check on points.
    for (auto& r : scene->Roots()) scope.push_back(r.get());
    SceneBuilder::ResolveRefs(ctx, scope, nullptr);
    // Stops the test on a wrong size, because the next line indexes the list.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->gameObject()->name, "B");
}

TEST_F(BadContentTest, APrefabCycleIsNamedOnce) {
    // Replaces the core project from SetUp; LoopA and LoopB belong to this one.
    Project::Load(CATGAME_TEST_FIXTURES "/badcontent");
    try {
        Prefab::Named("LoopA");
        FAIL() << "a prefab that contains itself was accepted";
    } catch (const DataError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("prefabs contain themselves: LoopA -> LoopB -> LoopA"), std::string::npos) << what;
        // The check above would also pass on a message that went round twice, since the longer
        // chain contains the shorter one. This one rules out the second lap.
        EXPECT_EQ(what.find("LoopA -> LoopB -> LoopA -> LoopB"), std::string::npos) << what;
    }
}

TEST_F(BadContentTest, OddFilesAreRefusedWithTheirPath) {
    // The process id keeps test processes running side by side out of each other's folder.
    // Leftovers under the same id are removed first.
    fs::path dir = fs::temp_directory_path() / ("badcontent-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // Creates the test folder as well, as the parent of a directory that merely has a file's name.
    fs::create_directories(dir / "folder.yaml");
    // Returns the full path, so a table row can create its own input while the table is being
    // filled. The temporary stream closes at the end of its statement, before the path is
    // returned.
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    // The two links point at each other, so following either never reaches a file. The first is
    // made before its target exists, which create_symlink allows.
    fs::create_symlink(dir / "loop1.yaml", dir / "loop2.yaml");
    fs::create_symlink(dir / "loop2.yaml", dir / "loop1.yaml");
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {
        {(dir / "missing.yaml").string(), ":0: no such file"},
        {(dir / "folder.yaml").string(), ":0: is a folder, not a file"},
        {(dir / "loop1.yaml").string(), ":0: cannot read the file"},
        {(dir / (std::string(300, 'x') + ".yaml")).string(), ":0: cannot read the file"},
        {write("scalar.yaml", "just words\n"), ":1: expected a map at the top of the file, got a text"},
        {write("list.yaml", "- a\n- b\n"), ":1: expected a map at the top of the file, got a list"},
        {write("empty.yaml", ""), ":0: expected a map at the top of the file, got nothing"},
        {write("syntax.yaml", "a: [1, 2\n"), ":2:"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 120));
        try {
            ReadYamlFile(c.path);
            // Records the failure without returning, so the remaining rows and the removal of the
            // folder still run.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_EQ(what.rfind(c.path + c.message, 0), 0u) << what;
        }
    }
    // A project whose files are like that is refused the same way, never with another exception.
    write("project.yaml", "- tags\n");
    EXPECT_THROW(Project::Load(dir.string()), DataError);
    fs::remove_all(dir);
}

TEST_F(BadContentTest, TheBakeRefusesGeometryFarBeyondALevel) {
    struct Case {
        const char* name;
        glm::vec3 size;
        glm::vec3 at;
    } cases[] = {
        {"30 km long", {30000, 1, 30000}, {0, 0, 0}},
        {"4e9 long", {4294967296.0f, 1, 10}, {0, 0, 0}},
        {"a floor plus a speck a million metres away", {10, 1, 10}, {1.0e6f, 0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        NavGeometry g;
        // Each row has this ordinary floor with its top at y = 0, so the refusal comes from the
        // second box and not from a lack of ground.
        AppendBoxTriangles(glm::mat4(1.0f), {0, -0.5f, 0}, {10, 1, 10}, g.verts, g.tris);
        AppendBoxTriangles(glm::mat4(1.0f), c.at, c.size, g.verts, g.tris);
        // One flag per triangle, so it is sized only after both boxes have been appended.
        g.walkable.assign(size_t(g.TriangleCount()), 1);
        // The bounds are set by hand to enclose both boxes. In the first row x runs from -15000 to
        // 15000; in the last from -5 to 1000005, although both boxes are small.
        g.boundsMin = glm::min(glm::vec3(-5, -1, -5), c.at - c.size * 0.5f);
        g.boundsMax = glm::max(glm::vec3(5, 0, 5), c.at + c.size * 0.5f);
        // Has to exist before Build logs its error. Each row gets its own, so one row's message
        // cannot satisfy the next.
        LogCapture log;
        EXPECT_EQ(NavMeshData::Build(g, NavMeshBuildSettings{}), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "more than 2000 m")) << c.name;
    }
    // Just inside the bound the bake still runs and walks.
    NavGeometry g;
    // 1990 m long, from -995 to 995, which is 10 m under the bound in the message, and only 2 m
    // wide.
    AppendBoxTriangles(glm::mat4(1.0f), {0, -0.5f, 0}, {1990, 1, 2}, g.verts, g.tris);
    g.walkable.assign(size_t(g.TriangleCount()), 1);
    g.boundsMin = {-995, -1, -1};
    g.boundsMax = {995, 0, 1};
    EXPECT_NE(NavMeshData::Build(g, NavMeshBuildSettings{}), nullptr);
}
