/*
 * Turns an animator controller's YAML into a checked, read-only table of parameters, states and
 * transitions that several Animators can share. Load maps a name to a file and caches the result;
 * ParseFile and ParseText both end in Parse. Parse reads parameters, then states, then
 * transitions, because conditions and transitions store indexes into the lists read before them.
 * The first mistake ends the parse through ctx.Fail, so a half-read controller is neither returned
 * nor cached.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <map>
#include <set>

#include <yaml-cpp/yaml.h>

#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/YamlFile.h"

namespace engine {
namespace {

// Holds finished controllers by file path. As a local static it is built on first use, so the
// start order of source files does not matter.
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

// NaN compares false with everything, so it would slip through range checks such as length <= 0;
// it is refused here instead.
float ReadFinite(const YAML::Node& n, LoadContext& ctx, const char* what) {
    float f = codec::ReadFloat(n, ctx);
    if (!IsFinite(f)) ctx.Fail(n, std::string(what) + " must be a finite number");
    return f;
}

// Hands back the reference it was given, often to a temporary such as pn["name"], so the result
// must be used within the same expression. A missing key is reported at the map that should hold
// it.
const YAML::Node& RequireKey(const YAML::Node& map, const YAML::Node& key, const char* name, LoadContext& ctx) {
    if (!key) ctx.Fail(map, std::string("missing '") + name + "'");
    return key;
}

// No return follows the last line: the parser relies on Fail not returning, here and after its
// other checks.
AnimatorParameterType ReadParamType(const YAML::Node& n, LoadContext& ctx) {
    std::string t = codec::ReadString(n, ctx);
    if (t == "float") return AnimatorParameterType::Float;
    if (t == "int") return AnimatorParameterType::Int;
    if (t == "bool") return AnimatorParameterType::Bool;
    if (t == "trigger") return AnimatorParameterType::Trigger;
    ctx.Fail(n, "parameter type must be float, int, bool or trigger, got '" + t + "'");
}

// The parameter is looked up first, because its type decides which comparisons are allowed and how
// the threshold is read.
void ReadCondition(AnimatorController& c, AnimatorCondition& out, const YAML::Node& n, LoadContext& ctx) {
    if (!n.IsMap()) ctx.Fail(n, "a condition is a map {parameter: NAME, ...}");
    auto pn = n["parameter"];
    std::string pname = codec::ReadString(RequireKey(n, pn, "parameter", ctx), ctx);
    out.parameter = c.FindParameter(pname);
    if (out.parameter < 0) ctx.Fail(pn, "unknown parameter '" + pname + "'");
    const AnimatorParameter& p = c.parameters[size_t(out.parameter)];

    static const std::pair<const char*, ConditionMode> kModes[] = {{"equals", ConditionMode::Equals},
                                                                   {"notEqual", ConditionMode::NotEqual},
                                                                   {"greater", ConditionMode::Greater},
                                                                   {"less", ConditionMode::Less}};
    // Counted instead of stopping at the first hit, so a condition with both greater and less is
    // refused and neither is silently dropped.
    int found = 0;
    YAML::Node value;
    for (auto& [key, mode] : kModes)
        if (auto v = n[key]) {
            ++found;
            out.mode = mode;
            value = v;
        }
    if (found > 1) ctx.Fail(n, "a condition takes one of equals, notEqual, greater, less");
    switch (p.type) {
    case AnimatorParameterType::Trigger:
        if (found) ctx.Fail(n, "trigger '" + pname + "' takes no comparison");
        // A trigger is tested by name alone; Holds looks only at whether it is set.
        out.mode = ConditionMode::If;
        break;
    case AnimatorParameterType::Bool:
        if (!found) ctx.Fail(n, "bool '" + pname + "' needs equals: true|false");
        if (out.mode != ConditionMode::Equals && out.mode != ConditionMode::NotEqual)
            ctx.Fail(n, "bool '" + pname + "' can only be compared with equals or notEqual");
        // Bools share the numeric threshold: equals: false is stored as 0, which Holds matches
        // against a value of 1 or 0.
        out.threshold = codec::ReadBool(value, ctx) ? 1.0f : 0.0f;
        break;
    case AnimatorParameterType::Float:
    case AnimatorParameterType::Int:
        if (!found) ctx.Fail(n, "'" + pname + "' needs greater, less, equals or notEqual");
        out.threshold = p.type == AnimatorParameterType::Int ? float(codec::ReadInt(value, ctx))
                                                             : ReadFinite(value, ctx, "a threshold");
        break;
    }
}

std::shared_ptr<const AnimatorController> Parse(const YAML::Node& doc, LoadContext& ctx, const std::string& name) {
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    c->file = ctx.File();
    if (!doc.IsMap()) ctx.Fail(doc, "an animator controller is a map with parameters, states and transitions");

    if (auto params = doc["parameters"]) {
        if (!params.IsSequence()) ctx.Fail(params, "parameters must be a list");
        for (auto pn : params) {
            if (!pn.IsMap()) ctx.Fail(pn, "a parameter is a map {name, type, default}");
            AnimatorParameter p;
            p.name = codec::ReadString(RequireKey(pn, pn["name"], "name", ctx), ctx);
            if (p.name.empty()) ctx.Fail(pn, "a parameter needs a name");
            // Lookup by name returns the first match, so a second parameter of the same name could
            // never be reached.
            if (c->FindParameter(p.name) >= 0) ctx.Fail(pn, "parameter '" + p.name + "' is declared twice");
            p.type = ReadParamType(RequireKey(pn, pn["type"], "type", ctx), ctx);
            if (auto d = pn["default"]) {
                switch (p.type) {
                case AnimatorParameterType::Float: p.defaultFloat = ReadFinite(d, ctx, "a default"); break;
                case AnimatorParameterType::Int: p.defaultInt = codec::ReadInt(d, ctx); break;
                case AnimatorParameterType::Bool: p.defaultBool = codec::ReadBool(d, ctx); break;
                case AnimatorParameterType::Trigger: ctx.Fail(d, "a trigger has no default");
                }
            }
            c->parameters.push_back(std::move(p));
        }
    }

    auto states = doc["states"];
    // At least one state is required, since an Animator enters the default state when enabled.
    // Parameters and transitions may be left out.
    if (!states || !states.IsSequence() || states.size() == 0) ctx.Fail(doc, "an animator controller needs a list 'states'");
    for (auto sn : states) {
        if (!sn.IsMap()) ctx.Fail(sn, "a state is a map {name, length, loop, speed, events}");
        AnimatorState s;
        s.name = codec::ReadString(RequireKey(sn, sn["name"], "name", ctx), ctx);
        // Any is reserved because a transition's from uses it to mean whatever state is current.
        if (s.name.empty() || s.name == "Any") ctx.Fail(sn, "a state needs a name other than 'Any'");
        if (c->FindState(s.name) >= 0) ctx.Fail(sn, "state '" + s.name + "' is declared twice");
        if (auto l = sn["length"]) {
            s.length = ReadFinite(l, ctx, "length");
            // Animator divides by the length for normalized time and loop counts, so 0 must not
            // get through.
            if (s.length <= 0) ctx.Fail(l, "length must be above 0 seconds");
        }
        if (auto l = sn["loop"]) s.loop = codec::ReadBool(l, ctx);
        // Negative numbers are accepted too; Animator::Advance raises a negative step to 0, so
        // time stands still instead of running backwards.
        if (auto sp = sn["speed"]) s.speed = ReadFinite(sp, ctx, "speed");
        if (auto evs = sn["events"]) {
            if (!evs.IsSequence()) ctx.Fail(evs, "events must be a list");
            for (auto en : evs) {
                if (!en.IsMap()) ctx.Fail(en, "an event is a map {time, method, arg}");
                AnimationEvent e;
                e.time = ReadFinite(RequireKey(en, en["time"], "time", ctx), ctx, "time");
                // The length has been read by now, which this check needs. Both ends count: on a 2
                // second clip 0 and 2 are allowed and 2.1 is not.
                if (e.time < 0 || e.time > s.length) ctx.Fail(en["time"], "event time must lie within the clip (0 to length)");
                e.method = codec::ReadString(RequireKey(en, en["method"], "method", ctx), ctx);
                if (e.method.empty()) ctx.Fail(en, "an event needs a method");
                if (auto a = en["arg"]) {
                    if (!a.IsScalar()) ctx.Fail(a, "an event argument is a single value");
                    // The argument stays text because the kind the method wants is looked up only
                    // when the event fires. The flag tells an empty argument from none.
                    e.hasArg = true;
                    e.arg = a.Scalar();
                }
                s.events.push_back(std::move(e));
            }
            // FireEvents walks the list in order within each loop, so it must be sorted by time.
            // The stable sort keeps file order for events at the same time.
            std::stable_sort(s.events.begin(), s.events.end(),
                             [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        c->states.push_back(std::move(s));
    }

    if (auto d = doc["defaultState"]) {
        std::string dn = codec::ReadString(d, ctx);
        // Looked up after the whole list is read, so it may name a state anywhere in it.
        c->defaultState = c->FindState(dn);
        if (c->defaultState < 0) ctx.Fail(d, "default state '" + dn + "' is not a state");
    }

    if (auto trs = doc["transitions"]) {
        if (!trs.IsSequence()) ctx.Fail(trs, "transitions must be a list");
        for (auto tn : trs) {
            if (!tn.IsMap()) ctx.Fail(tn, "a transition is a map {from, to, conditions, hasExitTime, exitTime}");
            AnimatorTransition t;
            auto fromN = tn["from"];
            std::string from = codec::ReadString(RequireKey(tn, fromN, "from", ctx), ctx);
            // For Any, from keeps its initial value; the first pass of TryTransition picks the
            // transitions whose from is -1.
            if (from != "Any") {
                t.from = c->FindState(from);
                if (t.from < 0) ctx.Fail(fromN, "unknown state '" + from + "'");
            }
            auto toN = tn["to"];
            std::string to = codec::ReadString(RequireKey(tn, toN, "to", ctx), ctx);
            // Any fails here, as no state can bear that name. Naming the same state in from and to
            // is allowed and restarts it.
            t.to = c->FindState(to);
            if (t.to < 0) ctx.Fail(toN, "unknown state '" + to + "'");
            // With no conditions the test in TryTransition holds at once, which leaves the exit
            // time as the only gate.
            if (auto conds = tn["conditions"]) {
                if (!conds.IsSequence()) ctx.Fail(conds, "conditions must be a list");
                for (auto cn : conds) {
                    AnimatorCondition cond;
                    ReadCondition(*c, cond, cn, ctx);
                    t.conditions.push_back(cond);
                }
            }
            if (auto h = tn["hasExitTime"]) t.hasExitTime = codec::ReadBool(h, ctx);
            if (auto e = tn["exitTime"]) {
                t.exitTime = ReadFinite(e, ctx, "exitTime");
                // There is no upper limit: exitTime 2 waits for twice the clip's length, since
                // normalized time goes on past 1.
                if (t.exitTime < 0) ctx.Fail(e, "exitTime must not be negative");
            }
            // Without conditions or exit time it would fire every frame.
            if (t.conditions.empty() && !t.hasExitTime) ctx.Fail(tn, "a transition needs conditions or hasExitTime");
            c->transitions.push_back(std::move(t));
        }
    }
    return c;
}

} // namespace

// Returns an index that stays good for the controller's life, because its lists are not changed
// after parsing; -1 means no such state.
int AnimatorController::FindState(const std::string& state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return int(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& param) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == param) return int(i);
    return -1;
}

// Goes past the cache and reads the file on each call; name is what the controller is called,
// while errors refer to the path.
std::shared_ptr<const AnimatorController> AnimatorController::ParseFile(const std::string& path, const std::string& name) {
    YAML::Node doc = SceneBuilder::LoadYaml(path);
    LoadContext ctx(path);
    return Parse(doc, ctx, name);
}

// The label serves both as the file in error messages and as the controller's name. Nothing is
// cached.
std::shared_ptr<const AnimatorController> AnimatorController::ParseText(const std::string& text, const std::string& label) {
    YAML::Node doc = ParseYamlText(text, label);
    LoadContext ctx(label);
    return Parse(doc, ctx, label);
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& name) {
    // Two dots anywhere are refused, even in a..b, so a name cannot climb out of the animators
    // folder. A name with a slash, such as npc/cat, passes and leads to a subfolder.
    if (name.empty() || name.find("..") != std::string::npos)
        throw DataError("animator controller '" + name + "': not a valid name");
    std::string path = Project::ContentRoot() + "/animators/" + name + ".yaml";
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto c = ParseFile(path, name);
    // Reached only when parsing succeeded, so a broken file is read again on the next Load. An
    // Animator does not retry by itself, as it remembers the failure for that name.
    cache[path] = c;
    return c;
}

// Animators keep the controller they hold through their shared_ptr; only later Loads read the
// files again.
void AnimatorController::ClearCache() { Cache().clear(); }

} // namespace engine
