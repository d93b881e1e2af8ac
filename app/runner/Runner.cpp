/*
 * Turns parsed script lines into calls on registered commands and steps the world by a fixed time.
 * Run validates the whole script first, so a bad line stops it before a command has touched the
 * world, then matches and runs line by line. Commands report trouble by throwing: Fail for an
 * unmet expectation, Bad for a malformed word, and Run turns these into exit statuses. The Parse
 * helpers throw through Bad, so they serve both the check and the run of a command.
 */
#include "app/runner/Runner.h"

#include <cmath>
#include <iostream>

#include "engine/core/World.h"

namespace app {

// A step that is zero, negative or NaN falls back to 1/60 s, which keeps the division in Seconds
// meaningful.
Runner::Runner(engine::World& world, float step, const engine::LogCapture* logs)
    : world_(world), step_(step > 0 ? step : 1.0f / 60.0f), logs_(logs) {}

// Registering a name again replaces the earlier command in its place, so names stay unique in the
// table.
void Runner::Add(CommandSpec spec) {
    for (auto& c : commands_)
        if (c.name == spec.name) {
            c = std::move(spec);
            return;
        }
    commands_.push_back(std::move(spec));
}

const std::vector<std::string>& Runner::KnownCommands() {
    // The interface is what AddAllCommands registers: read once from a scratch runner.
    static const std::vector<std::string> all = [] {
        engine::World scratch;
        Runner r(scratch, 1.0f / 60.0f);
        AddAllCommands(r);
        std::vector<std::string> names;
        // The names are copied because the scratch runner and its table end with this initialiser.
        for (auto& c : r.commands_) names.push_back(c.name);
        return names;
    }();
    return all;
}

// Returns a pointer into commands_, which a later Add may invalidate, or null. consumed is set
// only on a match. The line must have at least one word, which ParseScript ensures by dropping
// empty lines.
const CommandSpec* Runner::Match(const ScriptLine& line, size_t& consumed) const {
    // Two-word commands first ("expect pref" before a bare "expect").
    if (line.words.size() >= 2) {
        std::string two = line.words[0] + " " + line.words[1];
        for (auto& c : commands_)
            if (c.name == two) {
                consumed = 2;
                return &c;
            }
    }
    for (auto& c : commands_)
        if (c.name == line.words[0]) {
            consumed = 1;
            return &c;
        }
    return nullptr;
}

void Runner::Validate(const std::vector<ScriptLine>& script) const {
    for (auto& line : script) {
        size_t consumed = 0;
        const CommandSpec* spec = Match(line, consumed);
        if (!spec) {
            // Tells a command that AddAllCommands registers but this runner lacks from a misspelt
            // one. Both the one-word and the two-word reading of the line are looked up.
            std::string two = line.words.size() >= 2 ? line.words[0] + " " + line.words[1] : "";
            bool known = false;
            for (auto& k : KnownCommands()) known = known || k == line.words[0] || k == two;
            throw ScriptError(line.Where() + ": " +
                              (known ? "command '" + line.words[0] + "' is not available in this build"
                                     : "unknown command '" + line.words[0] + "'"));
        }
        // Only words after the name count: "expect text A B" has four words and consumes two,
        // which leaves 2 arguments.
        int args = int(line.words.size() - consumed);
        if (args < spec->minArgs || args > spec->maxArgs)
            throw ScriptError(line.Where() + ": usage: " + spec->usage);
        // Runs after the count test, so a check may index up to minArgs words without testing the
        // size.
        if (spec->check) spec->check(line, std::vector<std::string>(line.words.begin() + long(consumed), line.words.end()));
    }
}

int Runner::Run(const std::vector<ScriptLine>& script) {
    try {
        Validate(script);
    } catch (const ScriptError& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    for (auto& line : script) {
        // Tested before each line: the command that stops the run still finishes, the remaining
        // lines are skipped and the status is 0.
        if (stopped_ || world_.QuitRequested()) break;
        size_t consumed = 0;
        // Validate has matched each line against the same table, so spec is not null here.
        const CommandSpec* spec = Match(line, consumed);
        std::vector<std::string> args(line.words.begin() + long(consumed), line.words.end());
        try {
            spec->run(*this, line, args);
        } catch (const ExpectFailed& e) {
            std::cerr << e.what() << "\n";
            return 1;
        } catch (const ScriptError& e) {
            std::cerr << e.what() << "\n";
            return 2;
        }
    }
    return 0;
}

void Runner::Frames(int n) {
    // n is an upper bound, as a quit request ends the loop early; zero or less runs nothing.
    for (int i = 0; i < n && !world_.QuitRequested(); ++i) world_.Frame(step_);
}

// With a step of 0.25, 1 s gives 4 frames and 1.1 s gives ceil(4.4) = 5. The 1e-6 keeps a quotient
// such as 4.0000001 from costing a fifth frame.
void Runner::Seconds(double s) {
    // Whole steps; a remainder of more than a rounding error takes one more.
    int n = int(std::ceil(s / step_ - 1e-6));
    Frames(n);
}

void Runner::Fail(const ScriptLine& at, const std::string& expected, const std::string& got) {
    throw ExpectFailed(at.Where() + ": expected " + expected + ", got " + got);
}

void Runner::Bad(const ScriptLine& at, const std::string& what) { throw ScriptError(at.Where() + ": " + what); }

// Never returns null: a missing object counts as a failed expectation, not as a bad script.
engine::GameObject* RequireObject(Runner& r, const ScriptLine& at, const std::string& path) {
    engine::GameObject* o = r.World().FindByPath(path);
    if (!o) Runner::Fail(at, "an object at '" + path + "'", "nothing");
    return o;
}

bool ParseBool(const ScriptLine& at, const std::string& w) {
    if (w == "true") return true;
    if (w == "false") return false;
    Runner::Bad(at, "expected true or false, got '" + w + "'");
}

// Parses into a wider type so that the range is tested before narrowing: 2147483648 is refused,
// not wrapped. `used` refuses trailing text such as "12x". Bad is called outside the try because
// its ScriptError is a std::exception too and would be swallowed there.
int ParseInt(const ScriptLine& at, const std::string& w) {
    try {
        size_t used = 0;
        long long v = std::stoll(w, &used);
        if (used == w.size() && v >= INT32_MIN && v <= INT32_MAX) return int(v);
    } catch (const std::exception&) {
    }
    Runner::Bad(at, "expected an integer, got '" + w + "'");
}

float ParseFloat(const ScriptLine& at, const std::string& w) {
    try {
        size_t used = 0;
        float v = std::stof(w, &used);
        // stof also accepts "inf" and "nan"; isfinite keeps them out of positions and comparisons.
        if (used == w.size() && std::isfinite(v)) return v;
    } catch (const std::exception&) {
    }
    Runner::Bad(at, "expected a number, got '" + w + "'");
}

} // namespace app
