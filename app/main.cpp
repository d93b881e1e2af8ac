#include <iostream>

#include "app/GameHost.h"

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
    if (!options.headless) {
        // No window yet: the desktop player is still to come.
        std::cerr << "catgame: running headless (no desktop player in this build); Ctrl-C stops it\n";
        options.headless = true;
    }
    app::GameHost host(options);
    if (!host.Start()) return 3;
    if (!options.script.empty()) return host.RunScript();
    return host.RunHeadless();
}
