#pragma once
#include <memory>

#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace app {

// Everything a run of the game needs, in start-up order: log, store, content,
// registered types, the world and its systems, build index 0.
class GameHost {
public:
    explicit GameHost(const Options& options);
    ~GameHost();

    // False when start-up failed (reported already).
    bool Start();
    // --check-content: start-up's content check in full, its stamp and bakes left in the data
    // directory; 0 when it passed, 3 when the content is refused, 1 when the stamp cannot be written.
    int CheckContentOnly();
    engine::World& World() { return *world_; }
    const Options& Opts() const { return options_; }

    // Headless loop: until the game quits or `--seconds` pass.
    int RunHeadless();
    // Runs the script; exit status as the runner gives it.
    int RunScript();

private:
    // Start-up up to the content check: log, store, content folder and project, types.
    bool LoadContent();
    bool PressStartButtons();
    std::string content_, dataDir_;
    std::string buildDir_; // where the build left its stamp and meshes for the built-in content; "" for none
    Options options_;
    // Everything said since start-up, for `expect log`; only scripted runs keep it.
    std::unique_ptr<engine::LogCapture> logs_;
    std::unique_ptr<engine::World> world_;
};

// Loads --sandbox (else <content>/sandbox/default.yaml); false, reported, when refused.
bool LoadSandbox(const Options& options, const std::string& contentDir);

// Applies the profile's device, then --offline and --memory-mb, to the platform services.
void ApplyPlatformOptions(const Options& options);

// Registers every component type of the engine, the services and the game (idempotent).
void RegisterAllTypes();

} // namespace app
