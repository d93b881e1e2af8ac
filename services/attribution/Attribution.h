#pragma once
#include <map>
#include <string>
#include <vector>

namespace services {

// Stand-in for the ad-revenue attribution SDK: reports go to memory, to
// <data dir>/attribution.jsonl and to services.log.
enum class MediationNetworkType { Custom = 0, SandboxMediation = 1 };

struct AdRevenueReport {
    std::string monetizationNetwork;
    MediationNetworkType mediationNetwork = MediationNetworkType::Custom;
    double revenue = 0;
    std::string currency;
    std::map<std::string, std::string> extras;
};

class Attribution {
public:
    static void LogAdRevenue(const AdRevenueReport& report);
    static const std::vector<AdRevenueReport>& Reports();
    static void ClearReports();
};

} // namespace services
