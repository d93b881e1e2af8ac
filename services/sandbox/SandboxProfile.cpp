/*
 * Turns a YAML text into a SandboxProfile, or throws a ProfileError that names the file and line.
 * Parse starts from the built-in defaults and hands nested tables of key handlers to Reader::Map,
 * which calls the handler of each key it meets; the handlers write straight into the profile
 * through captured references. What the text leaves out therefore keeps its default, and a key
 * without a handler is an error. Load only reads the file and passes its text on to Parse. The
 * profile stays a local of Parse until the end, so a failed parse hands nothing half-filled to the
 * caller.
 */
#include "services/sandbox/SandboxProfile.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <yaml-cpp/yaml.h>

namespace services {
namespace {

// Holds no state but the file name, so one Reader serves a whole parse. Its checks either return a
// usable value or leave through Fail, which is why the handlers need no error handling.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    [[noreturn]] void Fail(const YAML::Node& at, const std::string& what) const {
        int line = at.Mark().line >= 0 ? at.Mark().line + 1 : 0;
        throw ProfileError(file_ + ":" + std::to_string(line) + ": " + what);
    }

    // Walks a map, refusing keys not in `known`.
    void Map(const YAML::Node& n, const std::string& what, const std::map<std::string, std::function<void(const YAML::Node&)>>& known) const {
        // A section with nothing after its colon is null rather than a map. It is accepted and
        // leaves the defaults as they are.
        if (!n || n.IsNull()) return;
        if (!n.IsMap()) Fail(n, what + " must be a map");
        for (auto it = n.begin(); it != n.end(); ++it) {
            std::string key = it->first.as<std::string>();
            auto k = known.find(key);
            if (k == known.end()) {
                std::string names;
                for (auto& [name, _] : known) names += (names.empty() ? "" : ", ") + name;
                Fail(it->first, "unknown key '" + key + "' in " + what + " (known: " + names + ")");
            }
            // The handler runs before Map moves on, in the order of the text, so handlers may hold
            // references to locals of the function that called Map.
            k->second(it->second);
        }
    }

    std::string Text(const YAML::Node& n) const {
        // A key with no value is null, not a scalar, and is refused here; an empty text has to be
        // written as a pair of quotes.
        if (!n.IsScalar()) Fail(n, "expected a text");
        return n.Scalar();
    }
    // Only these two lower-case spellings count: yes, on or True are refused.
    bool Bool(const YAML::Node& n) const {
        if (n.IsScalar()) {
            const std::string& s = n.Scalar();
            if (s == "true") return true;
            if (s == "false") return false;
        }
        Fail(n, "expected true or false");
    }
    double Number(const YAML::Node& n, double min = -1e300) const {
        if (n.IsScalar()) {
            try {
                size_t used = 0;
                double d = std::stod(n.Scalar(), &used);
                // stod stops at the first character it cannot use and reports how far it got, so
                // 5s gives used 1 against a size of 2 and is refused. It also reads inf and nan,
                // which isfinite keeps out.
                if (used == n.Scalar().size() && std::isfinite(d)) {
                    // This throw gets past the catch below: ProfileError is a runtime_error, while
                    // the exceptions of stod are logic_errors. Catching std::exception there would
                    // replace this message with the general one.
                    if (d < min) Fail(n, "expected a number of at least " + Short(min) + ", got " + n.Scalar());
                    return d;
                }
            } catch (const std::logic_error&) {
            }
        }
        Fail(n, "expected a number");
    }
    int Int(const YAML::Node& n, int min, int max) const {
        double d = Number(n);
        // The range is tested on the double, before the cast, because converting a double that
        // does not fit an int is undefined. 3.0 passes as 3; 2.5 is refused.
        if (d != std::floor(d) || d < min || d > max)
            Fail(n, "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return int(d);
    }
    // Several callers turn the returned word into a value by comparisons whose last branch takes
    // whatever is left, so a word added to the choices needs its own branch there too.
    std::string Choice(const YAML::Node& n, const std::set<std::string>& choices) const {
        std::string s = Text(n);
        if (!choices.count(s)) {
            std::string all;
            for (auto& c : choices) all += (all.empty() ? "" : ", ") + c;
            Fail(n, "'" + s + "' is not one of " + all);
        }
        return s;
    }

    FillStep Fill(const YAML::Node& n) const {
        std::string s = Text(n);
        if (s == "ok") return {FillStep::Ok, 0};
        if (s == "no_fill") return {FillStep::NoFill, 204};
        if (s == "none") return {FillStep::None, 0};
        // With "error 3" the code is the text after the six-character prefix, 3. "error 3x" is
        // refused because stoi uses one character of two, and a bare "error" fails the prefix
        // test.
        if (s.rfind("error ", 0) == 0) {
            std::string code = s.substr(6);
            try {
                size_t used = 0;
                int c = std::stoi(code, &used);
                if (used == code.size()) return {FillStep::Error, c};
            } catch (const std::logic_error&) {
            }
        }
        Fail(n, "a fill step is ok, no_fill, none or error CODE (a whole number), got '" + s + "'");
    }

    // A lone value is a list of one, so "fill: ok" and "fill: [ok]" mean the same. An empty list
    // is refused because Sequence::Take would answer it with T{}, which for display is false, a
    // failed show.
    template <class T, class F>
    std::vector<T> List(const YAML::Node& n, F one) const {
        std::vector<T> out;
        if (n.IsScalar()) {
            out.push_back(one(n));
        } else if (n.IsSequence() && n.size() > 0) {
            for (auto item : n) out.push_back(one(item));
        } else {
            Fail(n, "expected one value or a non-empty list");
        }
        return out;
    }

    // Given steps replace the default ones instead of following them. With "fill: [no_fill, ok]"
    // the first Take gives no fill, the second an ad, and later ones repeat the ad.
    void Format(const YAML::Node& n, const std::string& what, FormatProfile& f) const {
        Map(n, what, {
            {"fill", [&](const YAML::Node& v) { f.fill.steps = List<FillStep>(v, [&](const YAML::Node& x) { return Fill(x); }); }},
            {"display", [&](const YAML::Node& v) {
                 f.display.steps = List<bool>(v, [&](const YAML::Node& x) { return Choice(x, {"ok", "fail"}) == "ok"; });
             }},
            {"latency", [&](const YAML::Node& v) { f.latency = Number(v, 0); }},
            {"pays", [&](const YAML::Node& v) { f.pays = Bool(v); }},
            {"reward_after", [&](const YAML::Node& v) { f.rewardAfter = Number(v, 0); }},
            {"close_after", [&](const YAML::Node& v) { f.closeAfter = Number(v, 0); }},
            {"refresh", [&](const YAML::Node& v) { f.refresh = Number(v, 0); }},
            {"paid", [&](const YAML::Node& v) {
                 // The path grows with the nesting, so that an unknown key here is reported as
                 // being in, say, mediation.formats.rewarded.paid.
                 Map(v, what + ".paid", {
                     {"value", [&](const YAML::Node& x) { f.paidValue = Number(x, 0); }},
                     {"currency", [&](const YAML::Node& x) {
                          f.currency = Text(x);
                          if (f.currency.size() != 3) Fail(x, "a currency is a three-letter code");
                      }},
                 });
             }},
        });
    }

    // Fills one network in place. With adapters false, as for mediation, that key is not in the
    // table and is refused as unknown.
    void Network(const YAML::Node& n, const std::string& what, NetworkProfile& p, const std::set<std::string>& formats, bool adapters) const {
        std::map<std::string, std::function<void(const YAML::Node&)>> known = {
            {"thread", [&](const YAML::Node& v) { p.worker = Choice(v, {"main", "worker"}) == "worker"; }},
            {"latency", [&](const YAML::Node& v) { p.latency = Number(v, 0); }},
            {"init_latency", [&](const YAML::Node& v) { p.initLatency = Number(v, 0); }},
            {"serving_network", [&](const YAML::Node& v) { p.servingNetwork = Text(v); }},
            {"formats", [&](const YAML::Node& v) {
                 std::map<std::string, std::function<void(const YAML::Node&)>> each;
                 // Each handler takes its own copy of the format name, since it runs after this
                 // loop has ended. The entry in p.formats is made only when the handler runs, so a
                 // format the text does not mention gets none.
                 for (auto& f : formats)
                     each[f] = [&, f](const YAML::Node& x) { Format(x, what + ".formats." + f, p.Format(f)); };
                 Map(v, what + ".formats", each);
             }},
        };
        if (adapters)
            known["adapters"] = [&](const YAML::Node& v) {
                if (!v.IsSequence()) Fail(v, "adapters is a list");
                // The list replaces the built-in adapters, so an empty list leaves the network
                // with none.
                p.adapters.clear();
                for (auto a : v) {
                    AdapterEntry e;
                    Map(a, what + ".adapters", {
                        {"class", [&](const YAML::Node& x) { e.className = Text(x); }},
                        {"state", [&](const YAML::Node& x) { e.state = Choice(x, {"ready", "not_ready"}) == "ready" ? 1 : 0; }},
                        {"description", [&](const YAML::Node& x) { e.description = Text(x); }},
                    });
                    // Also catches a null list item, which Map accepts without calling a handler.
                    // State and description may be left out: the entry is then ready, with an
                    // empty description.
                    if (e.className.empty()) Fail(a, "an adapter needs a class");
                    p.adapters.push_back(e);
                }
            };
        Map(n, what, known);
    }

    // Picks the type from how the value is written: true becomes a bool, 3 the double 3.0, and the
    // same 3 in quotes a text. There is no integer type, so whole numbers are doubles too.
    RemoteValue Value(const YAML::Node& n) const {
        if (!n.IsScalar()) Fail(n, "a remote value is a boolean, a number or a text");
        const std::string& s = n.Scalar();
        if (n.Tag() != "!") { // quoted scalars stay texts
            if (s == "true") return true;
            if (s == "false") return false;
            try {
                size_t used = 0;
                double d = std::stod(s, &used);
                // The whole text must be a number: for 1.2.3 stod uses three characters of five,
                // and the value stays a text.
                if (used == s.size()) {
                    if (!std::isfinite(d)) Fail(n, "a remote number must be finite");
                    return d;
                }
            } catch (const std::logic_error&) {
            }
        }
        return s;
    }

    // std::to_string would print a minimum of 0 as 0.000000; the stream prints 0.
    static std::string Short(double d) {
        std::ostringstream o;
        o << d;
        return o.str();
    }

private:
    std::string file_;
};

// Runs before the text is read, so that an adapters key can still replace this list. Only
// adnetwork gets adapters, matching the one section that accepts the key.
void ApplyDefaults(SandboxProfile& p) {
    p.adnetwork.adapters = {{"services.adnetwork.AdNetworkSdk", 1, "Ready"},
                            {"services.mediation.MediationAdapter", 1, "Ready"}};
}

} // namespace

// The names are the words Parse accepts for the consent status, so the two lists have to change
// together.
const char* ConsentStatusName(ConsentStatus s) {
    switch (s) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::NotRequired: return "not_required";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::Obtained: return "obtained";
    }
    // Reached only by a value outside the enum, such as one cast from an int.
    return "unknown";
}

SandboxProfile SandboxProfile::Defaults() {
    SandboxProfile p;
    ApplyDefaults(p);
    return p;
}

SandboxProfile SandboxProfile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ProfileError(path + ":0: cannot read the sandbox profile");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

SandboxProfile SandboxProfile::Parse(const std::string& text, const std::string& name) {
    SandboxProfile p = Defaults();
    p.file = name;
    Reader r(name);
    YAML::Node root;
    try {
        root = YAML::Load(text);
    } catch (const YAML::Exception& e) {
        // Syntax errors are rethrown as ProfileError, so a caller catches them the same way as a
        // wrong key or value.
        throw ProfileError(name + ":" + std::to_string(e.mark.line + 1) + ": " + e.msg);
    }
    // An empty text is a valid profile: the defaults, with the file name set.
    if (!root || root.IsNull()) return p;
    const std::set<std::string> adFormats = {"banner", "mrec", "interstitial", "rewarded", "app_open"};
    r.Map(root, "the profile", {
        {"device", [&](const YAML::Node& n) {
             r.Map(n, "device", {
                 {"memory_mb", [&](const YAML::Node& v) { p.device.memoryMb = r.Int(v, 0, 1 << 30); }},
                 {"reachability", [&](const YAML::Node& v) {
                      std::string s = r.Choice(v, {"none", "carrier", "local"});
                      // Choice has let only three words through, so the last branch stands for
                      // local: none is 0, carrier 1, local 2.
                      p.device.reachability = s == "none" ? 0 : s == "carrier" ? 1 : 2;
                  }},
             });
         }},
        {"mediation", [&](const YAML::Node& n) { r.Network(n, "mediation", p.mediation, adFormats, false); }},
        {"adnetwork", [&](const YAML::Node& n) { r.Network(n, "adnetwork", p.adnetwork, adFormats, true); }},
        {"remote", [&](const YAML::Node& n) {
             r.Map(n, "remote", {
                 {"init", [&](const YAML::Node& v) {
                      std::string s = r.Text(v);
                      if (s == "ok") p.remote.initFails = false;
                      else if (s == "fail") p.remote.initFails = true;
                      else if (s.rfind("fail ", 0) == 0) {
                          // "fail no route" sets the message to "no route", the text after the
                          // five-character prefix. A bare "fail" keeps the default message.
                          p.remote.initFails = true;
                          p.remote.initMessage = s.substr(5);
                      } else r.Fail(v, "init is ok, fail or fail MESSAGE");
                  }},
                 {"origin", [&](const YAML::Node& v) {
                      std::string s = r.Text(v);
                      // The three words are shorthand for 2, 1 and 0. Anything else must be a
                      // whole number and is kept as given, so 7 stays 7.
                      if (s == "remote") p.remote.origin = 2;
                      else if (s == "cached") p.remote.origin = 1;
                      else if (s == "default") p.remote.origin = 0;
                      else p.remote.origin = r.Int(v, -1000, 1000);
                  }},
                 {"latency", [&](const YAML::Node& v) { p.remote.latency = r.Number(v, 0); }},
                 {"values", [&](const YAML::Node& v) {
                      // The keys here are free names, so Map with its fixed table does not fit.
                      // Unlike the other sections, this one is refused when left empty.
                      if (!v.IsMap()) r.Fail(v, "remote.values must be a map of key: value");
                      for (auto it = v.begin(); it != v.end(); ++it)
                          p.remote.values[it->first.as<std::string>()] = r.Value(it->second);
                  }},
             });
         }},
        {"consent", [&](const YAML::Node& n) {
             r.Map(n, "consent", {
                 {"latency", [&](const YAML::Node& v) { p.consent.latency = r.Number(v, 0); }},
                 {"update_error", [&](const YAML::Node& v) { p.consent.updateError = r.Text(v); }},
                 {"form_available", [&](const YAML::Node& v) { p.consent.formAvailable = r.Bool(v); }},
                 {"status", [&](const YAML::Node& v) {
                      std::string s = r.Choice(v, {"unknown", "not_required", "required", "obtained"});
                      p.consent.status = s == "unknown" ? ConsentStatus::Unknown
                                         : s == "not_required" ? ConsentStatus::NotRequired
                                         : s == "required" ? ConsentStatus::Required : ConsentStatus::Obtained;
                  }},
                 {"load_error", [&](const YAML::Node& v) { p.consent.loadError = r.Text(v); }},
                 {"show_error", [&](const YAML::Node& v) { p.consent.showError = r.Text(v); }},
                 {"answer", [&](const YAML::Node& v) { p.consent.answer = r.Choice(v, {"accept", "decline", "ask"}); }},
             });
         }},
        {"store", [&](const YAML::Node& n) {
             r.Map(n, "store", {
                 {"latency", [&](const YAML::Node& v) { p.store.latency = r.Number(v, 0); }},
                 {"update_error", [&](const YAML::Node& v) { p.store.updateError = r.Text(v); }},
                 {"update_available", [&](const YAML::Node& v) { p.store.updateAvailable = r.Bool(v); }},
                 {"immediate_allowed", [&](const YAML::Node& v) { p.store.immediateAllowed = r.Bool(v); }},
                 {"flexible_allowed", [&](const YAML::Node& v) { p.store.flexibleAllowed = r.Bool(v); }},
                 {"flexible_statuses", [&](const YAML::Node& v) {
                      // The order in the text is kept and the default statuses are replaced. A
                      // single status without brackets works as well.
                      p.store.flexibleStatuses = r.List<std::string>(v, [&](const YAML::Node& x) {
                          return r.Choice(x, {"unknown", "pending", "downloading", "downloaded", "installing", "installed", "failed", "cancelled"});
                      });
                  }},
                 {"download_seconds", [&](const YAML::Node& v) { p.store.downloadSeconds = r.Number(v, 0); }},
                 {"complete_error", [&](const YAML::Node& v) { p.store.completeError = r.Text(v); }},
                 {"review_error", [&](const YAML::Node& v) { p.store.reviewError = r.Text(v); }},
                 {"launch_error", [&](const YAML::Node& v) { p.store.launchError = r.Text(v); }},
             });
         }},
        {"notifications", [&](const YAML::Node& n) {
             // notifications and bridge have no struct of their own: each has one key, stored in a
             // plain field of the profile.
             r.Map(n, "notifications", {{"latency", [&](const YAML::Node& v) { p.notificationsLatency = r.Number(v, 0); }}});
         }},
        {"bridge", [&](const YAML::Node& n) {
             r.Map(n, "bridge", {{"anr_test_seconds", [&](const YAML::Node& v) { p.anrTestSeconds = r.Number(v, 0); }}});
         }},
    });
    return p;
}

} // namespace services
