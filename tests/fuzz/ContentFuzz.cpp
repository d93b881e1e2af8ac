// Mutation fuzzer over the real content and runner scripts. Every input must either load or be
// refused with a DataError / ScriptError; anything else (another exception, a sanitizer report,
// a hang) is a finding, written to fuzz-finding-<n>.txt in the working folder.
//
//   content_fuzz --content DIR --scripts DIR [--target content|scripts|all] [--seconds N] [--seed N]
//                [--play-every N]   (every Nth scene that loads is also played for 3 frames)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameHost.h"
#include "app/runner/Runner.h"
#include "app/runner/Script.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/YamlFile.h"

namespace fs = std::filesystem;

namespace {

// Picks the reader that Feed hands a text to. Files from the prefabs and resources folders share
// one kind.
enum class Kind { Scene, Prefab, Animator, Script };

// One real input: its path, which the readers also receive as the source name, the reader it
// belongs to and its unmutated text.
struct Seed {
    std::string file;
    Kind kind;
    std::string text;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A folder that does not exist adds nothing, so main has to check for an empty result. The list is
// sorted by path because directory iteration has no fixed order; with the same files and the same
// seed number the mutator then meets the same sequence of inputs.
std::vector<Seed> CollectSeeds(const std::string& content, const std::string& scripts, bool wantContent, bool wantScripts) {
    std::vector<Seed> seeds;
    auto add = [&](const fs::path& dir, Kind kind, const char* ext) {
        if (!fs::exists(dir)) return;
        for (auto& e : fs::recursive_directory_iterator(dir))
            if (e.path().extension() == ext) seeds.push_back({e.path().string(), kind, ReadAll(e.path())});
    };
    if (wantContent) {
        add(fs::path(content) / "scenes", Kind::Scene, ".yaml");
        add(fs::path(content) / "prefabs", Kind::Prefab, ".yaml");
        add(fs::path(content) / "resources", Kind::Prefab, ".yaml");
        add(fs::path(content) / "animators", Kind::Animator, ".yaml");
    }
    if (wantScripts) add(scripts, Kind::Script, ".script");
    std::sort(seeds.begin(), seeds.end(), [](const Seed& a, const Seed& b) { return a.file < b.file; });
    return seeds;
}

// Words that have broken readers before: extremes, odd YAML, paths, duplicates.
const char* const kTokens[] = {
    "1e38", "-1e38", "4294967296", "99999999999", "-1", "0", "-0", "1e-45", "nan", ".nan", ".inf", "-.inf", "1e30",
    "30000", "1000000", "~", "null", "true", "\"\"", "''", "[]", "{}", "[", "]", "{", "}", ": ", "- ", "\n", "\n  ",
    "\n    - ", "&a ", "*a", "<<: ", "!!str ", "!!binary ", "#", "\t", ".", "..", "/", "//", "./", "A/", "\\", "\"",
    "'", "%YAML 1.2\n", "---\n", "...\n", "? ", "|\n  ", ">\n  ", "\x01", "\xff", "\r", "prefab: ", "overrides: ",
    "components: ", "children: ", "type: ", "name: ", "position: ", "scale: ", "size: ", "wait ", "load ",
    "frames ", "expect ", "call ", "axis ", "button ", "teleport ", "Horizontal", "Jump", "press", "Canvas/",
};

class Mutator {
public:
    explicit Mutator(unsigned seed) : rng_(seed) {}

    // Makes one to four edits in a row, so a later edit can land on the result of an earlier one.
    // The size is capped at 1 MiB after the last edit, as repeated copies could otherwise grow the
    // text. The seeds list must not be empty, because one of the edits indexes into it.
    std::string Mutate(std::string s, const std::vector<Seed>& seeds) {
        int rounds = 1 + int(Below(4));
        for (int i = 0; i < rounds; ++i) s = Once(std::move(s), seeds);
        if (s.size() > 1 << 20) s.resize(1 << 20);
        return s;
    }

private:
    // Gives 0 to n - 1. For n = 0 it returns 0, since n - 1 would wrap to the largest size_t; a
    // caller that uses the result as an index must rule out an empty container itself.
    size_t Below(size_t n) { return n ? std::uniform_int_distribution<size_t>(0, n - 1)(rng_) : 0; }

    std::string Token() { return kTokens[Below(sizeof kTokens / sizeof kTokens[0])]; }

    // Start and end of a random line.
    std::pair<size_t, size_t> Line(const std::string& s) {
        // The end lies just past the newline, so the range covers a whole line. In "ab\ncd\n" with
        // at = 4, the newline before is at 2 and the next at 5, which gives {3, 6}, or "cd\n". A
        // last line without a newline ends at the text size.
        size_t at = Below(s.size() + 1);
        size_t b = s.rfind('\n', at ? at - 1 : 0);
        b = b == std::string::npos ? 0 : b + 1;
        size_t e = s.find('\n', at);
        return {b, e == std::string::npos ? s.size() : e + 1};
    }

    std::string Once(std::string s, const std::vector<Seed>& seeds) {
        size_t at = Below(s.size() + 1);
        switch (Below(10)) {
        case 0: // a byte changed
            // Flips a single bit: bit 0, for example, turns '0' into '1'.
            if (!s.empty()) s[Below(s.size())] ^= char(1u << Below(8));
            break;
        case 1: // a token put in
            s.insert(at, Token());
            break;
        case 2: { // a number replaced by an extreme one
            // Takes the first digit at or after the random spot, then the run of digits, '.', 'e'
            // and '-' behind it. "1.5e-3" is replaced whole, while a leading minus stays: "-2.5"
            // can become "-nan". With no digit left the text is unchanged.
            size_t d = s.find_first_of("0123456789", at);
            if (d == std::string::npos) break;
            size_t e = s.find_first_not_of("0123456789.e-", d);
            s.replace(d, (e == std::string::npos ? s.size() : e) - d, Token());
            break;
        }
        case 3: { // a line repeated (duplicate keys, a list field read twice)
            auto [b, e] = Line(s);
            // The copy goes directly behind its line. If that is a last line without a newline,
            // both end up on one line.
            s.insert(e, s.substr(b, e - b));
            break;
        }
        case 4: { // a line dropped
            auto [b, e] = Line(s);
            s.erase(b, e - b);
            break;
        }
        case 5: { // a span cut out
            size_t n = Below(64);
            if (at < s.size()) s.erase(at, n);
            break;
        }
        case 6: { // a span copied elsewhere
            size_t from = Below(s.size() + 1), n = Below(128);
            // substr makes its own string first, so inserting into the same text is well defined.
            // It stops at the end of the text and is empty when from equals the size.
            s.insert(at, s.substr(from, n));
            break;
        }
        case 7: { // a line from another seed spliced in
            const std::string& other = seeds[Below(seeds.size())].text;
            auto [b, e] = Line(other);
            // The line goes in at the start of a line, so it does not split one. The other seed
            // may be of another kind, or the very one being mutated.
            s.insert(Line(s).first, other.substr(b, e - b));
            break;
        }
        case 8: { // a word swapped for a token
            // The word runs from behind the separator to the next blank, comma, closing bracket or
            // line end. In "size: 2" a hit on the colon finds an empty word and just inserts the
            // token, while a hit on the blank replaces the 2.
            size_t b = s.find_first_of(" :[,", at);
            if (b == std::string::npos) break;
            size_t e = s.find_first_of(" ,]}\n", b + 1);
            s.replace(b + 1, (e == std::string::npos ? s.size() : e) - b - 1, Token());
            break;
        }
        default: { // a line indented or dedented
            auto [b, e] = Line(s);
            // Half the time two spaces go in; otherwise two are taken away, and a line that does
            // not start with two spaces stays as it is.
            if (Below(2)) s.insert(b, "  ");
            else if (s.compare(b, 2, "  ") == 0) s.erase(b, 2);
            break;
        }
        }
        return s;
    }

    std::mt19937 rng_;
};

// Scenes that load are now and then played for a few frames: values a reader lets through
// must not crash the components either.
struct Player {
    engine::World* world = nullptr;
    std::string file;
    long loaded = 0;
    int every = 0; // 0: never
    void Play(const std::string& text) {
        // The order of the tests matters: every is known to be non-zero before the modulo, and
        // loads are counted only while playing is switched on. With every = 5 the 5th, 10th and
        // 15th scenes are played, and unmutated seeds count too.
        if (!world || every == 0 || ++loaded % every != 0) return;
        // The stream is a temporary that closes at the end of this statement, so the whole text is
        // in the file before the world opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        world->LoadSceneFile(file);
        for (int i = 0; i < 3; ++i) world->Frame(1.0f / 60.0f);
    }
};
// Global so that Feed can reach it; main fills in every, world and file before the first Feed.
Player player;

// One input through the reader it targets. False: refused (the expected outcome for most).
bool Feed(const Seed& seed, const std::string& text, app::Runner& runner) {
    // A reader that finishes leads to true. A refusal leaves as an exception for main to sort, so
    // the return after the switch is reached only by a kind that matches no case.
    switch (seed.kind) {
    case Kind::Scene: {
        auto scene = engine::SceneBuilder::ParseText(text, seed.file);
        engine::NavGeometry g;
        for (auto& root : scene->Roots()) engine::NavMeshSource::CollectFrom(*root, g);
        // The mesh is built only from geometry that is neither empty nor reported as too large,
        // which keeps stretched sizes out of the build.
        if (g.TooLarge().empty() && !g.Empty())
            engine::NavMeshData::Build(g, engine::NavMeshBuildSettings::FromSceneSettings(engine::SceneSettings(*scene), seed.file));
        // Lets go of the parsed tree before the same text may be loaded a second time, into the
        // world.
        scene.reset();
        player.Play(text);
        return true;
    }
    case Kind::Prefab: {
        YAML::Node doc = engine::ParseYamlText(text, seed.file);
        engine::LoadContext ctx(seed.file);
        auto obj = engine::SceneBuilder::BuildObject(doc, ctx);
        engine::SceneBuilder::ResolveRefs(ctx, {}, obj.get());
        return true;
    }
    case Kind::Animator: engine::AnimatorController::ParseText(text, seed.file); return true;
    case Kind::Script: runner.Validate(app::ParseScript(text, seed.file)); return true;
    }
    return false;
}

// Ends the whole run with exit code 1 at the first finding. The number n is the count of inputs
// tried so far and names the output file, which is closed before the message is printed.
[[noreturn]] void Finding(const std::string& text, const Seed& seed, const std::string& what, long n) {
    std::string name = "fuzz-finding-" + std::to_string(n) + ".txt";
    std::ofstream(name, std::ios::binary) << text;
    std::cerr << "content_fuzz: input " << n << " (from " << seed.file << ") escaped the readers: " << what
              << "\n  input written to " << name << "\n";
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    std::string content = "content", scripts = "tests/e2e", target = "all";
    double seconds = 60;
    unsigned seed = 1;
    // Options are read as name and value pairs; the bound keeps argv[i + 1] in range.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--content") content = v;
        else if (a == "--scripts") scripts = v;
        else if (a == "--target") target = v;
        else if (a == "--seconds") seconds = std::atof(v.c_str());
        else if (a == "--seed") seed = unsigned(std::strtoul(v.c_str(), nullptr, 10));
        else if (a == "--play-every") player.every = std::atoi(v.c_str());
        else {
            std::cerr << "usage: content_fuzz --content DIR --scripts DIR [--target content|scripts|all] [--seconds N] [--seed N]\n";
            return 2;
        }
    }
    // Each name switches off the other group, so "all", like any other word, selects both.
    auto seeds = CollectSeeds(content, scripts, target != "scripts", target != "content");
    if (seeds.empty()) {
        std::cerr << "content_fuzz: no seeds under " << content << " / " << scripts << "\n";
        return 2;
    }
    engine::Log::SetStderr(false); // every refusal is logged; the counts below say enough
    engine::Project::Load(content);
    app::RegisterAllTypes();
    engine::World world;
    engine::AddEngineSystems(world);
    app::Runner runner(world, 1.0f / 60.0f);
    app::AddAllCommands(runner);
    engine::Prefs::OpenInMemory();
    player.world = &world;
    // The process id in the name keeps runs that go on at the same time from writing each other's
    // scene file.
    player.file = (fs::temp_directory_path() / ("content_fuzz-" + std::to_string(::getpid()) + ".yaml")).string();

    // The seeds themselves must load: a fuzzer over broken seeds explores nothing.
    for (auto& s : seeds) {
        // Here a refusal is fatal too, unlike in the loop below, where refusing a mutated text is
        // an expected result.
        try {
            Feed(s, s.text, runner);
        } catch (const std::exception& e) {
            std::cerr << "content_fuzz: seed " << s.file << " does not load: " << e.what() << "\n";
            return 1;
        }
    }

    Mutator mutator(seed);
    auto start = std::chrono::steady_clock::now();
    long tried = 0, loaded = 0;
    size_t next = 0;
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
        // Goes round the seeds in order, so each gets its turn before any comes up again. The
        // clock is read only between inputs, so a slow one can run past the limit.
        const Seed& s = seeds[next++ % seeds.size()];
        std::string text = mutator.Mutate(s.text, seeds);
        ++tried;
        try {
            if (Feed(s, text, runner)) ++loaded;
        } catch (const engine::DataError&) {
        } catch (const app::ScriptError&) {
        } catch (const std::exception& e) {
            // Handlers are tried in order, so the two expected refusals have to stay ahead of this
            // general one. Something thrown that is not a std::exception is not caught here and
            // ends the process.
            Finding(text, s, std::string("uncaught ") + typeid(e).name() + ": " + e.what(), tried);
        }
    }
    std::error_code ec;
    // The error_code overload does not throw, which matters because the file does not exist when
    // no scene was played.
    fs::remove(player.file, ec);
    std::cout << "content_fuzz: " << tried << " inputs from " << seeds.size() << " seeds in " << seconds << " s (seed "
              << seed << "): " << loaded << " loaded, " << (tried - loaded) << " refused cleanly, nothing escaped\n";
    return 0;
}
