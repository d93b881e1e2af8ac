/*
 * Registers the commands that act for the user on ads, the consent form and the store, and those
 * that print or test the state of these services and of the notifications. An action command asks
 * the service to act, fails the expectation when the service answers false, and otherwise runs one
 * frame before the next script line. The words are checked before the script starts, so the run
 * steps take formats, states and answers as given.
 */
#include <iostream>

#include "app/runner/Runner.h"
#include "services/consent/ConsentSdk.h"
#include "services/notifications/Notifications.h"
#include "services/store/Store.h"
#include "services/sandbox/Sandbox.h"

// The outside world as a script drives it: full-screen ads, banners, the consent form.
namespace app {
namespace {

// Accepts FORMAT or NETWORK:FORMAT, split at the first colon. Without a colon no network is
// checked; with a leading colon the network is empty and is refused. Returning normally means the
// word is good.
void CheckFormat(const ScriptLine& at, const std::string& f) {
    std::string format = f, network;
    if (auto colon = f.find(':'); colon != std::string::npos) {
        network = f.substr(0, colon);
        format = f.substr(colon + 1);
        if (network != "mediation" && network != "adnetwork")
            Runner::Bad(at, "an ad network is mediation or adnetwork, got '" + network + "'");
    }
    for (auto& known : services::AdScreen::Formats())
        if (known == format) return;
    // Reached only on a miss: the formats are walked again to list them all in the message.
    std::string all;
    for (auto& known : services::AdScreen::Formats()) all += (all.empty() ? "" : ", ") + known;
    Runner::Bad(at, "unknown ad format '" + format + "' (one of " + all + ", optionally after mediation: or adnetwork:)");
}

// "hidden" is broader than "none": it matches whatever is not shown, so an ad that is loaded but
// not on screen passes as hidden. The other words must equal the reported state, so an ad reported
// as shown does not pass as loaded.
bool StateMatches(const std::string& format, const std::string& want) {
    std::string state = services::AdScreen::StateOf(format);
    if (want == "hidden") return state != "shown";
    if (want == "loaded") return state == "loaded";
    return state == want;
}

// The words `expect store` accepts. They are spelled out again in its usage and error message, so
// a new view has to be added there as well, and each must equal what ViewName returns.
const std::vector<std::string>& StoreViews() {
    static const std::vector<std::string> all = {"none", "immediate", "flexible", "restart_prompt"};
    return all;
}

} // namespace

void AddServicesCommands(Runner& r) {
    // close and skip differ only in the flag passed to Close. On failure the throw comes before
    // Frames, so the world does not move.
    r.Add("ads close", 0, 0, "ads close",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>&) {
              if (!services::AdScreen::Close(true)) Runner::Fail(at, "a full-screen ad on screen", "none");
              r.Frames(1);
          });
    r.Add("ads skip", 0, 0, "ads skip",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>&) {
              if (!services::AdScreen::Close(false)) Runner::Fail(at, "a full-screen ad on screen", "none");
              r.Frames(1);
          });
    r.Add("ads click", 1, 1, "ads click FORMAT",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
              // The whole word goes to Click, network prefix included; CheckFormat validates it
              // but strips nothing.
              if (!services::AdScreen::Click(a[0])) Runner::Fail(at, "a " + a[0] + " on screen to click", "none");
              r.Frames(1);
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) { CheckFormat(at, a[0]); });
    r.Add("expect ad", 2, 2, "expect ad FORMAT shown|hidden|loaded|none",
          [](Runner&, const ScriptLine& at, const std::vector<std::string>& a) {
              // Runs no frame, so several expectations in a row look at the same moment. On a
              // mismatch the message gives the state as the service names it, which may be a word
              // other than the four accepted here.
              if (!StateMatches(a[0], a[1])) Runner::Fail(at, a[0] + " " + a[1], services::AdScreen::StateOf(a[0]));
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) {
              CheckFormat(at, a[0]);
              if (a[1] != "shown" && a[1] != "hidden" && a[1] != "loaded" && a[1] != "none")
                  Runner::Bad(at, "an ad state is shown, hidden, loaded or none, got '" + a[1] + "'");
          });
    // Like the other print commands here, writes the text as it comes and flushes, adding no line
    // end of its own.
    r.Add("print ads", 0, 0, "print ads",
          [](Runner&, const ScriptLine&, const std::vector<std::string>&) { std::cout << services::AdScreen::Describe() << std::flush; });
    r.Add("consent", 1, 1, "consent accept|decline",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>& a) {
              // Whatever is not "accept" is sent as a decline; the check lets no word but these
              // two get this far.
              if (!services::ConsentDialog::Answer(a[0] == "accept")) Runner::Fail(at, "a consent form on screen", "none");
              r.Frames(1);
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) {
              if (a[0] != "accept" && a[0] != "decline") Runner::Bad(at, "consent takes accept or decline, got '" + a[0] + "'");
          });
    r.Add("expect store", 1, 1, "expect store none|immediate|flexible|restart_prompt",
          [](Runner&, const ScriptLine& at, const std::vector<std::string>& a) {
              // "none" is compared like the other view names, so the absence of a store screen is
              // tested by the same line.
              std::string view = services::StoreScreen::ViewName(services::StoreScreen::Current().view);
              if (view != a[0]) Runner::Fail(at, "store " + a[0], view);
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) {
              for (auto& v : StoreViews())
                  if (v == a[0]) return;
              Runner::Bad(at, "a store screen is none, immediate, flexible or restart_prompt, got '" + a[0] + "'");
          });
    r.Add("store restart", 0, 0, "store restart",
          [](Runner& r, const ScriptLine& at, const std::vector<std::string>&) {
              // The result of Restart is the test for the prompt; there is no separate look at the
              // current view first.
              if (!services::StoreScreen::Restart()) Runner::Fail(at, "the store's restart prompt on screen", "none");
              r.Frames(1);
          });
    r.Add("print store", 0, 0, "print store",
          [](Runner&, const ScriptLine&, const std::vector<std::string>&) { std::cout << services::StoreScreen::Describe() << std::flush; });
    r.Add("print notifications", 0, 0, "print notifications",
          [](Runner&, const ScriptLine&, const std::vector<std::string>&) { std::cout << services::Notifications::Describe() << std::flush; });
    r.Add("expect notifications", 1, 1, "expect notifications N",
          [](Runner&, const ScriptLine& at, const std::vector<std::string>& a) {
              size_t pending = services::Notifications::Scheduled().size();
              // The check has refused negative counts, so the cast cannot turn -1 into a huge
              // number. The count must match exactly.
              if (pending != size_t(ParseInt(at, a[0])))
                  Runner::Fail(at, a[0] + " pending notifications", std::to_string(pending));
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) {
              if (ParseInt(at, a[0]) < 0) Runner::Bad(at, "expect notifications takes a count (0 or more), got " + a[0]);
          });
}

} // namespace app
