#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace services {

// Stand-in for a hosted analytics service: events are kept in memory and, with a
// data folder, appended to <data dir>/analytics.jsonl, one JSON object a line.
class Analytics {
public:
    struct Parameter {
        std::string name;
        std::variant<std::string, double, long long> value;

        Parameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
        Parameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
        Parameter(std::string n, double v) : name(std::move(n)), value(v) {}
        Parameter(std::string n, long long v) : name(std::move(n)), value(v) {}
        Parameter(std::string n, int v) : name(std::move(n)), value((long long)v) {}
    };
    struct Event {
        std::string name;
        std::vector<Parameter> params;
        double time = 0; // UTC seconds
    };

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& params);
    static const std::vector<Event>& Events();
    static void ClearEvents();

    // Empty stops writing the file.
    static void SetDataDir(const std::string& dir);
    static std::string FilePath(); // empty without a data folder

    static std::string ToJsonLine(const Event& e);
    static std::string JsonEscape(std::string_view text);
    // A JSON number; null for NaN and infinities, which JSON cannot hold.
    static std::string JsonNumber(double d);
};

} // namespace services
