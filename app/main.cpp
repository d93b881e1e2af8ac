#include <iostream>

#include "app/GameHost.h"
#include "app/desktop/DesktopGame.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    app::Options options;
    try {
        options = app::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "catgame: " << e.what() << "\n" << app::Usage();
        return 2;
    }
    if (options.help) {
        std::cout << app::Usage();
        return 0;
    }
    if (!options.script.empty()) options.headless = true; // scripts always run on game time
    if (options.checkContent) options.headless = true; // no window: the build runs it
    // Before the window opens: its own lines keep to the terminal's level too.
    engine::Log::SetStderrLevel(options.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);
    if (!options.headless) return app::desktop::RunDesktop(options);
    app::GameHost host(options);
    if (options.checkContent) return host.CheckContentOnly();
    if (!host.Start()) return 3;
    if (!options.script.empty()) return host.RunScript();
    return host.RunHeadless();
}
