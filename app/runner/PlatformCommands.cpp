/*
 * Registers two commands that override what the engine reports about the device: whether the
 * internet is reachable and how much memory the system has.
 */
#include "app/runner/Runner.h"
#include "engine/platform/Application.h"

namespace app {

void AddPlatformCommands(Runner& r) {
    r.Add("online", 1, 1, "online true|false",
          [](Runner&, const ScriptLine& at, const std::vector<std::string>& a) {
              // true is reported as a local network connection, never as a mobile one.
              engine::Application::SetInternetReachability(ParseBool(at, a[0])
                                                               ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                                               : engine::NetworkReachability::NotReachable);
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) { ParseBool(at, a[0]); });
    r.Add("memory", 1, 1, "memory MB",
          [](Runner&, const ScriptLine& at, const std::vector<std::string>& a) {
              engine::Application::SetSystemMemorySizeOverride(ParseInt(at, a[0]));
          },
          [](const ScriptLine& at, const std::vector<std::string>& a) {
              // ParseInt itself throws on a word that is not an integer, so only the sign is left
              // to test.
              if (ParseInt(at, a[0]) < 0) Runner::Bad(at, "memory takes megabytes (0 or more), got " + a[0]);
          });
}

} // namespace app
