#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::string logFile;
    std::string contentDir;
    std::optional<unsigned> seed;
    float step = 1.0f / 60.0f;
    std::optional<double> seconds;
    bool offline = false;
    std::optional<int> memoryMb;
    // The sandbox profile of the outside world; empty: content/sandbox/default.yaml.
    std::string sandbox;
    bool mute = false;
    std::string screenshot;
    double screenshotAfter = 2.0;
    bool stats = false;
    bool verbose = false; // info lines on the terminal too
    bool fullscreen = false;
    int windowWidth = 1280, windowHeight = 720; // the desktop window's first size
    // A build index loaded once start-up is done (screenshots of play, trying a level).
    std::optional<int> scene;
    // Buttons pressed in order once start-up is done (screenshots of a menu screen).
    std::vector<std::string> press;
    // Check the content in full, leave its stamp and bakes in the data directory, and exit.
    bool checkContent = false;
    bool help = false;
};

// Throws std::invalid_argument with a message naming the option.
Options ParseOptions(const std::vector<std::string>& args);
std::string Usage();

} // namespace app
