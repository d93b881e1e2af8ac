#pragma once
#include <map>
#include <string>

#include "engine/core/Routine.h"
#include "services/sandbox/SandboxProfile.h"
#include "services/sandbox/SdkEvent.h"

namespace services {

// Stand-in for the services layer and its remote configuration service.
struct ServicesInitResult {
    bool ok = true;
    std::string message; // why it failed
};

class RemoteServices {
public:
    // Initialises the services layer, without options; answered later.
    static engine::AsyncResult<ServicesInitResult> InitializeAsync();
    static bool IsInitialized();
};

enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

struct ConfigResponse {
    int requestOrigin = 0; // 0 default, 1 cached, 2 remote (other values pass through)
    std::string status;    // "Success" or "Failed"
};

class RemoteConfigService {
public:
    static RemoteConfigService& Instance();

    SdkEvent<ConfigResponse> FetchCompleted;

    // Returns at once; the answer arrives as FetchCompleted, also when the request fails.
    template <class U, class A>
    void FetchConfigs(const U&, const A&) { Fetch(); }
    void Fetch();

    // Typed getters on the configuration the last fetch applied.
    struct Config {
        bool GetBool(const std::string& key, bool fallback = false) const;
        float GetFloat(const std::string& key, float fallback = 0) const;
        std::string GetString(const std::string& key, const std::string& fallback = "") const;
        bool HasKey(const std::string& key) const { return values.count(key) > 0; }
        std::map<std::string, RemoteValue> values;
    };
    const Config& appConfig() const { return applied_; }

    // The file the last good fetch is cached in (empty without a data folder).
    static std::string CachePath();
    static void Reset();

private:
    Config applied_;
};

} // namespace services
