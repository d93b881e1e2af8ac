/*
 * Flattens an ad-revenue report into pairs of name and text, records them in the sandbox and
 * appends them as a JSON line when there is a file path. The report itself is kept in a bounded
 * list in memory.
 */
#include "services/attribution/Attribution.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "services/analytics/Analytics.h"
#include "services/sandbox/Sandbox.h"

namespace services {
namespace {
std::vector<AdRevenueReport>& Kept() {
    static std::vector<AdRevenueReport> r;
    return r;
}
} // namespace

void Attribution::LogAdRevenue(const AdRevenueReport& report) {
    std::string value = Analytics::JsonNumber(report.revenue);
    Detail d = {{"network", report.monetizationNetwork},
                {"mediation", std::to_string(int(report.mediationNetwork))},
                {"revenue", value},
                {"currency", report.currency}};
    // The prefix keeps an extra named "revenue" apart from the fixed field.
    for (auto& [k, v] : report.extras) d.push_back({"extra." + k, v});
    Sandbox::Record("attribution", "op", "LogAdRevenue", d);
    std::string path = Sandbox::FilePath("attribution.jsonl");
    if (!path.empty()) {
        // Values are all quoted, the revenue included, so a reader of the file must turn it back
        // into a number.
        std::string line = "{";
        for (size_t i = 0; i < d.size(); ++i)
            line += (i ? ",\"" : "\"") + Analytics::JsonEscape(d[i].first) + "\":\"" + Analytics::JsonEscape(d[i].second) + "\"";
        std::ofstream(path, std::ios::app) << line << "}\n";
    }
    // Drops the older half at 10000 reports.
    if (Kept().size() >= 10000) Kept().erase(Kept().begin(), Kept().begin() + 5000);
    Kept().push_back(report);
}

const std::vector<AdRevenueReport>& Attribution::Reports() { return Kept(); }
void Attribution::ClearReports() { Kept().clear(); }

} // namespace services
