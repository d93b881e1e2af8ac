/*
 * Takes named events with typed parameters and sends each to the sandbox record, to a JSON-lines
 * file when a data folder is set, and to a bounded list in memory. LogEvent does this on one
 * static State, which the other functions read or change. The JSON helpers keep no state and can
 * be used on their own.
 */
#include "services/analytics/Analytics.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "services/sandbox/Sandbox.h"

namespace services {
namespace {

struct State {
    std::vector<Analytics::Event> events;
    std::string dir;
    bool writeFailReported = false;
};

State& St() {
    static State s;
    return s;
}

// Keeps a long session from growing without bound; the file holds everything.
constexpr size_t kMaxKeptEvents = 10000;

std::string Number(double d) { return Analytics::JsonNumber(d); }

} // namespace

// Seventeen significant digits let any finite double be read back unchanged, at the price of
// longer text: 0.1 is written as 0.10000000000000001.
std::string Analytics::JsonNumber(double d) {
    if (!std::isfinite(d)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

std::string Analytics::JsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char ch : text) {
        // Without this cast, UTF-8 bytes from 0x80 up could be negative and would be taken for
        // control characters below.
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(c));
                out += buf;
            } else {
                out += ch; // UTF-8 passes through
            }
        }
    }
    return out;
}

// An event "win" at time 5 with the integer parameter level 3 becomes
// {"event":"win","time":5,"params":{"level":3}}.
std::string Analytics::ToJsonLine(const Event& e) {
    std::string s = "{\"event\":\"" + JsonEscape(e.name) + "\",\"time\":" + Number(e.time) + ",\"params\":{";
    bool first = true;
    for (auto& p : e.params) {
        if (!first) s += ",";
        first = false;
        s += "\"" + JsonEscape(p.name) + "\":";
        if (auto* str = std::get_if<std::string>(&p.value)) s += "\"" + JsonEscape(*str) + "\"";
        else if (auto* d = std::get_if<double>(&p.value)) s += Number(*d);
        else s += std::to_string(std::get<long long>(p.value));
    }
    s += "}}";
    return s;
}

void Analytics::LogEvent(const std::string& name) { LogEvent(name, {}); }

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& params) {
    if (name.empty()) {
        engine::Log::Error("analytics: an event needs a name; dropped");
        return;
    }
    Event e{name, params, engine::Clock::UtcSeconds()};
    // The stand-in says what it would have sent, so a run's log shows the events.
    engine::Log::Info("analytics event " + name);
    Detail detail;
    for (auto& p : params) {
        if (auto* str = std::get_if<std::string>(&p.value)) detail.push_back({p.name, *str});
        else if (auto* d = std::get_if<double>(&p.value)) detail.push_back({p.name, Number(*d)});
        else detail.push_back({p.name, std::to_string(std::get<long long>(p.value))});
    }
    Sandbox::Record("analytics", "op", name, detail);
    State& s = St();
    if (!s.dir.empty()) {
        std::string path = FilePath();
        // The file is opened for each event and flushed before the stream is tested, so that a
        // failed write shows up here. Binary mode keeps the line end a single byte on Windows.
        std::ofstream out(path, std::ios::app | std::ios::binary);
        if (out) out << ToJsonLine(e) << '\n';
        out.flush();
        if (!out) {
            // Only the first of a row of failures is logged. A write that succeeds clears the
            // flag, so a later failure is reported again.
            if (!s.writeFailReported) engine::Log::Error("analytics: cannot append to " + path + "; events stay in memory");
            s.writeFailReported = true;
        } else {
            s.writeFailReported = false;
        }
    }
    // At 10000 events the oldest 5000 go in one step, which spares shifting the whole vector for
    // each new event.
    if (s.events.size() >= kMaxKeptEvents) s.events.erase(s.events.begin(), s.events.begin() + kMaxKeptEvents / 2);
    s.events.push_back(std::move(e));
}

// A live view, not a snapshot: logging or clearing events can invalidate iterators into it.
const std::vector<Analytics::Event>& Analytics::Events() { return St().events; }
void Analytics::ClearEvents() { St().events.clear(); }

void Analytics::SetDataDir(const std::string& dir) {
    St().dir = dir;
    St().writeFailReported = false;
}

std::string Analytics::FilePath() { return St().dir.empty() ? std::string() : St().dir + "/analytics.jsonl"; }

} // namespace services
