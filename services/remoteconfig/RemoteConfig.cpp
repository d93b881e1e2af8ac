/*
 * Plays the start of the services layer and the remote configuration fetch as the sandbox profile
 * dictates. Both calls record the request, queue a callback with the profile's latency and return;
 * the outcome is decided when the callback runs. A fetch fills applied_ from the profile, from the
 * cache file or with nothing, and then raises FetchCompleted; the typed getters read what it left.
 * The two are independent: Fetch does not look at the initialized flag.
 */
#include "services/remoteconfig/RemoteConfig.h"

#include <cmath>
#include <fstream>

#include <yaml-cpp/yaml.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/analytics/Analytics.h"
#include "services/sandbox/Sandbox.h"

namespace services {
namespace {

constexpr const char* kService = "remoteconfig";
bool initialized = false;

bool Online() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }

// Writes one flat object. Only strings are quoted, and ReadCache relies on that to tell the string
// "true" from the boolean true.
std::string Json(const std::map<std::string, RemoteValue>& values) {
    std::string s = "{";
    bool first = true;
    for (auto& [k, v] : values) {
        s += (first ? "\"" : ",\"") + Analytics::JsonEscape(k) + "\":";
        first = false;
        if (auto* b = std::get_if<bool>(&v)) s += *b ? "true" : "false";
        else if (auto* d = std::get_if<double>(&v)) s += Analytics::JsonNumber(*d);
        else s += "\"" + Analytics::JsonEscape(std::get<std::string>(v)) + "\"";
    }
    return s + "}";
}

// Written beside and renamed over, so a crash mid-write keeps the previous cache.
void WriteCache(const std::map<std::string, RemoteValue>& values) {
    std::string path = RemoteConfigService::CachePath();
    if (path.empty()) return;
    std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename, so the finished file is what gets
        // moved into place.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << Json(values) << "\n";
        if (!out) {
            engine::Log::Warning("remote configuration: cannot write the cache " + tmp);
            return;
        }
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) engine::Log::Warning("remote configuration: cannot replace the cache " + path);
}

bool ReadCache(std::map<std::string, RemoteValue>& out) {
    std::string path = RemoteConfigService::CachePath();
    if (path.empty()) return false;
    std::ifstream in(path);
    // A missing cache returns quietly; without this test LoadFile would throw and log a warning on
    // every first run.
    if (!in) return false;
    try {
        // The YAML parser can read the cache because its JSON is also valid YAML.
        YAML::Node root = YAML::LoadFile(path);
        if (!root.IsMap()) throw YAML::Exception(YAML::Mark(), "not a map");
        for (auto it = root.begin(); it != root.end(); ++it) {
            YAML::Node v = it->second;
            std::string key = it->first.as<std::string>();
            if (!v.IsScalar()) continue;
            // yaml-cpp gives a quoted scalar the tag "!", so "12" in quotes stays a string while a
            // bare 12 becomes a number. A bare word that is neither a boolean nor a number makes
            // as<double> throw, which discards the whole cache.
            if (v.Tag() == "!") out[key] = v.Scalar();
            else if (v.Scalar() == "true" || v.Scalar() == "false") out[key] = v.Scalar() == "true";
            else out[key] = v.as<double>();
        }
        return true;
    } catch (const YAML::Exception& e) {
        engine::Log::Warning("remote configuration: the cache " + path + " is unreadable (" + e.what() + "); ignored");
        // Entries read before the error are dropped too, so the caller never gets half a cache.
        out.clear();
        return false;
    }
}

} // namespace

engine::AsyncResult<ServicesInitResult> RemoteServices::InitializeAsync() {
    Sandbox::Record(kService, "op", "InitializeServices");
    engine::AsyncResult<ServicesInitResult> result;
    Sandbox::Answer(Sandbox::Profile().remote.latency, [result]() mutable {
        // The profile is read again here, so a change made to it while the answer was pending
        // counts.
        auto& p = Sandbox::Profile().remote;
        ServicesInitResult r;
        if (p.initFails) {
            r.ok = false;
            r.message = p.initMessage;
        }
        // Set before the result is delivered, so whoever waits on it already sees the right
        // IsInitialized. A failed attempt also clears an earlier success.
        initialized = r.ok;
        Sandbox::Record(kService, "event", "ServicesInitialized", {{"ok", r.ok ? "true" : "false"}, {"message", r.message}});
        result.Set(r);
    });
    return result;
}

bool RemoteServices::IsInitialized() { return initialized; }

RemoteConfigService& RemoteConfigService::Instance() {
    static RemoteConfigService s;
    return s;
}

std::string RemoteConfigService::CachePath() { return Sandbox::FilePath("remote_config_cache.json"); }

void RemoteConfigService::Fetch() {
    Sandbox::Record(kService, "op", "FetchConfigs");
    Sandbox::Answer(Sandbox::Profile().remote.latency, [this] {
        auto& p = Sandbox::Profile().remote;
        ConfigResponse r;
        // Any origin other than Cached or Default counts as a good remote answer, and its number
        // is passed on unchanged. Only this branch writes the cache.
        if (Online() && p.origin != int(ConfigOrigin::Cached) && p.origin != int(ConfigOrigin::Default)) {
            applied_.values = p.values;
            WriteCache(p.values);
            r.requestOrigin = p.origin;
            r.status = "Success";
        } else if (Online() && p.origin == int(ConfigOrigin::Default)) {
            // An answer of "defaults" empties the applied values but leaves the cache file for a
            // later failed request.
            applied_.values.clear();
            r.requestOrigin = 0;
            r.status = "Success";
        } else {
            // The request failed: the service falls back on its cache, or on nothing.
            std::map<std::string, RemoteValue> cached;
            // Reached when offline, or when the profile asks for Cached. With a readable cache the
            // response says origin 1 and "Failed"; without one, origin 0 and "Failed".
            bool have = ReadCache(cached);
            applied_.values = have ? cached : std::map<std::string, RemoteValue>{};
            r.requestOrigin = have ? int(ConfigOrigin::Cached) : int(ConfigOrigin::Default);
            r.status = "Failed";
        }
        Sandbox::Record(kService, "event", "FetchCompleted", {{"origin", std::to_string(r.requestOrigin)}, {"status", r.status}});
        // Raised last, so handlers can already read the new values through appConfig.
        FetchCompleted.Raise(r);
    });
}

bool RemoteConfigService::Config::GetBool(const std::string& key, bool fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // No conversion: a number or the string "true" gives the fallback.
    if (auto* b = std::get_if<bool>(&it->second)) return *b;
    return fallback;
}

float RemoteConfigService::Config::GetFloat(const std::string& key, float fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* d = std::get_if<double>(&it->second))
        if (std::isfinite(*d)) return float(*d);
    return fallback;
}

std::string RemoteConfigService::Config::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    // Booleans are turned into text, but a number gives the fallback.
    if (auto* b = std::get_if<bool>(&it->second)) return *b ? "true" : "false";
    return fallback;
}

void RemoteConfigService::Reset() {
    // The cache file stays on disk, so the next run can still fall back on it.
    initialized = false;
    Instance().FetchCompleted.Clear();
    Instance().applied_ = Config{};
}

} // namespace services
