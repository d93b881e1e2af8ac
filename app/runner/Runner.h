#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/runner/Script.h"
#include "engine/core/Log.h"

namespace engine {
class World;
class GameObject;
}

namespace app {

// A failed expectation: the run stops with exit status 1.
class ExpectFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Runner;

// Longest `wait`: far beyond any play session, short of overflowing the frame count.
constexpr float kMaxWaitSeconds = 1.0e6f;

struct CommandSpec {
    // Words that name the command ("expect pref" is two).
    std::string name;
    int minArgs = 0;
    int maxArgs = 0;
    std::string usage;
    std::function<void(Runner&, const ScriptLine&, const std::vector<std::string>& args)> run;
    // Optional: checks the words before the script starts (numbers, booleans...).
    std::function<void(const ScriptLine&, const std::vector<std::string>& args)> check;
};

// Plays scripts against a running world, one fixed frame step at a time.
class Runner {
public:
    // `logs` should have been listening since start-up; without one the runner listens from now.
    Runner(engine::World& world, float step, const engine::LogCapture* logs = nullptr);

    void Add(CommandSpec spec);
    void Add(std::string name, int minArgs, int maxArgs, std::string usage, decltype(CommandSpec::run) run,
             decltype(CommandSpec::check) check = {}) {
        Add(CommandSpec{std::move(name), minArgs, maxArgs, std::move(usage), std::move(run), std::move(check)});
    }
    // Checks every line before anything runs; throws ScriptError naming file:line.
    void Validate(const std::vector<ScriptLine>& script) const;
    // 0 every command ran, 1 a failed expectation, 2 a bad script.
    int Run(const std::vector<ScriptLine>& script);

    engine::World& World() { return world_; }
    float Step() const { return step_; }
    void Frames(int n);
    void Seconds(double s);
    bool Stopped() const { return stopped_; }
    void Stop() { stopped_ = true; }
    const engine::LogCapture& Logs() const { return logs_ ? *logs_ : ownLogs_; }

    [[noreturn]] static void Fail(const ScriptLine& at, const std::string& expected, const std::string& got);
    [[noreturn]] static void Bad(const ScriptLine& at, const std::string& what);

    // Every command of the interface, known to the parser from the start.
    static const std::vector<std::string>& KnownCommands();

private:
    const CommandSpec* Match(const ScriptLine& line, size_t& consumed) const;

    engine::World& world_;
    float step_;
    bool stopped_ = false;
    std::vector<CommandSpec> commands_;
    const engine::LogCapture* logs_;
    engine::LogCapture ownLogs_;
};

// Command groups, each beside the layer it drives.
void AddCoreCommands(Runner& r);
void AddUiCommands(Runner& r);
void AddPhysicsCommands(Runner& r);
void AddWorldCommands(Runner& r);
void AddPlatformCommands(Runner& r);
void AddViewCommands(Runner& r);
void AddServicesCommands(Runner& r);
void AddWalkCommands(Runner& r);
inline void AddAllCommands(Runner& r) {
    AddCoreCommands(r);
    AddUiCommands(r);
    AddPhysicsCommands(r);
    AddWorldCommands(r);
    AddPlatformCommands(r);
    AddViewCommands(r);
    AddServicesCommands(r);
    AddWalkCommands(r);
}

// Helpers shared by command groups.
engine::GameObject* RequireObject(Runner& r, const ScriptLine& at, const std::string& path);
bool ParseBool(const ScriptLine& at, const std::string& word);
int ParseInt(const ScriptLine& at, const std::string& word);
float ParseFloat(const ScriptLine& at, const std::string& word);

} // namespace app
