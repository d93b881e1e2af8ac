/*
 * Takes one run of the game from parsed options to a running world, and drives that world when
 * there is no window. LoadContent prepares process-wide state (log, random seed, clock, store,
 * sandbox, project, types); Start then has the content checked, builds the world, loads the entry
 * scene and presses the requested buttons, while CheckContentOnly stops after the check.
 * RunHeadless and RunScript use the world that Start made, so Start must have returned true before
 * either is called.
 */
#include "app/GameHost.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/ContentCheck.h"
#include "app/runner/Runner.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/glue/Modules.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "engine/nav/NavMesh.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widgets.h"
#include "game/GameModule.h"
#include "services/ServicesModule.h"
#include "services/analytics/Analytics.h"
#include "services/sandbox/Sandbox.h"
#include "services/settings/AdIdentifiers.h"

#ifndef CATGAME_CONTENT_DIR
#define CATGAME_CONTENT_DIR "content"
#endif

namespace app {
namespace {
// Set by the signal handler and polled by RunHeadless between frames; sig_atomic_t is the type a
// handler may write.
volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

// Headless runs read the wall clock off game time so scripts are repeatable.
class GameTimeClock final : public engine::WallClock {
public:
    GameTimeClock() : start_(std::chrono::system_clock::now()) {}
    TimePoint UtcNow() const override {
        // Before a world exists the offset is 0, so the clock stands at start_; 90 seconds into
        // play it reads start_ plus 90 seconds, however fast the frames ran.
        double t = engine::World::Current() ? engine::World::Current()->Time().realtimeSinceStartup : 0;
        return start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(t));
    }
    int LocalOffsetSeconds() const override { return engine::SystemClock().LocalOffsetSeconds(); }

private:
    TimePoint start_;
};

// The folder of the running executable, where its build leaves the content stamp and the
// baked meshes; "" when it cannot be told.
std::string BuildDirectory() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}
} // namespace

bool LoadSandbox(const Options& options, const std::string& contentDir) {
    std::string path = options.sandbox.empty() ? contentDir + "/sandbox/default.yaml" : options.sandbox;
    try {
        services::AdIdentifiers::Load(contentDir + "/ads_ids.yaml");
    } catch (const services::ProfileError& e) {
        engine::Log::Error(std::string("ad identifiers refused: ") + e.what());
        return false;
    }
    try {
        // Content without profiles (fixtures) gets the built-in answers; a named file must exist.
        if (options.sandbox.empty() && !std::ifstream(path)) services::Sandbox::Use(services::SandboxProfile::Defaults());
        else services::Sandbox::Use(services::SandboxProfile::Load(path));
    } catch (const services::ProfileError& e) {
        engine::Log::Error(std::string("sandbox profile refused: ") + e.what());
        return false;
    }
    return true;
}

void RegisterAllTypes() {
    auto& r = engine::TypeRegistry::Get();
    engine::RegisterEngineTypes(r);
    services::RegisterServiceTypes(r);
    game::RegisterGameTypes(r);
}

GameHost::GameHost(const Options& options) : options_(options) {
    if (!options_.script.empty()) logs_ = std::make_unique<engine::LogCapture>();
}

GameHost::~GameHost() {
    // Members are destroyed only after this body, so the world is dropped by hand while the store
    // is open and the clock still set.
    world_.reset();
    engine::Prefs::Close();
    engine::Clock::Set(nullptr);
}

bool GameHost::LoadContent() {
    engine::Log::SetStderrLevel(options_.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    if (!options_.logFile.empty()) {
        // A trial open in append mode creates a missing file but keeps an existing one's lines,
        // and errno then tells why it failed.
        if (!std::ofstream(options_.logFile, std::ios::app)) {
            engine::Log::Error("--log " + options_.logFile + ": cannot write the file (" + std::strerror(errno) + ")");
            return false;
        }
        engine::Log::SetFile(options_.logFile);
    }
    if (options_.seed) engine::Random::InitState(*options_.seed);
    if (options_.headless) engine::Clock::Set(std::make_shared<GameTimeClock>());

    if (!options_.dataDir.empty()) engine::Prefs::Open(options_.dataDir);
    else engine::Prefs::OpenDefault();
    // Resolved once here because analytics, the mesh cache, the default log, the sandbox and the
    // content stamp all build on the same folder.
    dataDir_ = options_.dataDir.empty() ? engine::Prefs::DefaultDataDir() : options_.dataDir;
    services::Analytics::SetDataDir(dataDir_);
    content_ = options_.contentDir.empty() ? CATGAME_CONTENT_DIR : options_.contentDir;
    // Baked navigation meshes for the next start (keyed by geometry and settings); the built-in
    // content also finds those the build baked beside the executable.
    // (Only for the built-in content, and not when the build's own check is making them.)
    buildDir_ = options_.contentDir.empty() && !options_.checkContent ? BuildDirectory() : std::string();
    engine::NavMeshData::SetCacheDirectory((std::filesystem::path(dataDir_) / "navcache").string(),
                                           buildDir_.empty() ? std::string() : buildDir_ + "/navcache");
    // The window's loads do not wait for a bake; headless runs do, to repeat exactly.
    engine::NavMeshSystem::SetBackgroundBakes(!options_.headless);
    // The window's session keeps its whole log where the player can find it; the last one only.
    if (!options_.headless && options_.logFile.empty()) {
        std::string path = (std::filesystem::path(dataDir_) / "catgame.log").string();
        // Only a warning, because this log is a default; an unwritable --log file stops the start
        // instead.
        if (!engine::Log::SetFile(path, false)) engine::Log::Warning("cannot write the log file " + path);
    }

    std::error_code ec;
    if (!std::filesystem::is_directory(content_, ec)) {
        engine::Log::Error("content folder " + content_ + " is missing or not a folder");
        return false;
    }
    if (!std::filesystem::exists(content_ + "/build.yaml", ec)) {
        engine::Log::Error("content " + content_ + " has no build.yaml");
        return false;
    }
    services::Sandbox::SetDataDir(dataDir_);
    if (!LoadSandbox(options_, content_)) return false;
    try {
        engine::Project::Load(content_);
    } catch (const std::exception& e) { // DataError, or a file system error on an odd path
        engine::Log::Error(std::string("content refused: ") + e.what());
        return false;
    }
    // Start loads build index 0 unconditionally, so an empty list is refused here.
    if (engine::Project::SceneCount() == 0) {
        engine::Log::Error("content " + content_ + " has no scenes in build.yaml");
        return false;
    }
    RegisterAllTypes();
    return true;
}

int GameHost::CheckContentOnly() {
    if (!LoadContent()) return 3;
    // The same path Start reads, so a pass here lets a later start with the same data directory,
    // content and executable skip the check.
    std::string stamp = (std::filesystem::path(dataDir_) / "content-checked").string();
    try {
        if (!CheckContentAndStamp(content_, stamp)) return 1;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("content refused: ") + e.what());
        return 3;
    }
    return 0;
}

bool GameHost::Start() {
    if (!LoadContent()) return false;
    try {
        // A start after one that passed this exact content skips the check (a changed file makes
        // it run again); so does the built-in content's first start, when the build passed it.
        CheckContentUnlessStamped(content_, (std::filesystem::path(dataDir_) / "content-checked").string(),
                                  buildDir_.empty() ? std::string() : buildDir_ + "/content-checked");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("content refused: ") + e.what());
        return false;
    }
    world_ = std::make_unique<engine::World>();
    engine::AddEngineSystems(*world_);
    services::AddServiceSystems(*world_);
    // Placed after the systems are added and before the entry scene loads, so that scene already
    // meets the overridden memory size and reachability.
    ApplyPlatformOptions(options_);
    world_->LoadSceneNow(0);
    // A failed load is recognised by the active scene having another index, so the index is
    // compared after each load.
    if (world_->ActiveScene()->buildIndex != 0) {
        engine::Log::Error("the entry scene (build index 0) could not be loaded");
        return false;
    }
    if (options_.scene) {
        int index = *options_.scene;
        // ParseOptions has refused negative numbers but cannot know the count: with 5 scenes, 4 is
        // the last index accepted.
        if (index >= engine::Project::SceneCount()) {
            engine::Log::Error("--scene " + std::to_string(index) + ": the build list has " +
                               std::to_string(engine::Project::SceneCount()) + " scenes");
            return false;
        }
        world_->LoadSceneNow(index);
        if (world_->ActiveScene()->buildIndex != index) {
            engine::Log::Error("--scene " + std::to_string(index) + ": the scene could not be loaded");
            return false;
        }
    }
    return PressStartButtons();
}

// One frame runs before each press, so the previous press has had a step to act before the next
// path is looked up: for A then B the order is frame, A, frame, B. The last press gets its frame
// from the caller's loop.
bool GameHost::PressStartButtons() {
    for (const std::string& path : options_.press) {
        world_->Frame(options_.step);
        engine::GameObject* o = world_->FindByPath(path);
        auto* button = o ? o->GetComponent<engine::Button>() : nullptr;
        if (!button || !o->activeInHierarchy()) {
            engine::Log::Error("--press " + path + ": no shown button there");
            return false;
        }
        button->Press();
    }
    return true;
}

int GameHost::RunHeadless() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    double elapsed = 0;
    while (!world_->QuitRequested()) {
        // Checked once per frame, so a signal lets the frame under way finish and then quits
        // through the world.
        if (interrupted) {
            world_->Quit();
            break;
        }
        // Tested before the frame, so --seconds 0 runs none, and a step of 0.25 with --seconds 1
        // runs four. The small tolerance absorbs rounding in the running sum, which could
        // otherwise fall just short and cost an extra frame.
        if (options_.seconds && elapsed + 1e-9 >= *options_.seconds) break;
        world_->Frame(options_.step);
        elapsed += options_.step;
    }
    return 0;
}

int GameHost::RunScript() {
    std::vector<ScriptLine> script;
    try {
        script = LoadScript(options_.script);
    } catch (const ScriptError& e) {
        // A script that cannot be loaded ends the run with 2 before any command executes.
        std::cerr << e.what() << "\n";
        return 2;
    }
    // The log capture is lent, not handed over: the host keeps owning it, and the pointer is null
    // unless --script was given.
    Runner runner(*world_, options_.step, logs_.get());
    AddAllCommands(runner);
    return runner.Run(script);
}

} // namespace app
