/*
 * Turns the command-line words into an Options value, or throws std::invalid_argument at the first
 * bad one. ParseOptions walks the words once; its value helper consumes the word after an option,
 * and Number turns such a word into a finite double, after which each numeric option applies its
 * own range. A repeated option replaces its earlier value, except --press, which collects. Options
 * are not weighed against each other, and Usage is plain text to be kept in step by hand.
 */
#include "app/Options.h"

#include <cmath>
#include <stdexcept>

namespace app {
namespace {
double Number(const std::string& opt, const std::string& v) {
    try {
        size_t used = 0;
        double d = std::stod(v, &used);
        // stod stops at the first character it cannot use, so comparing used with the length
        // refuses '12abc'; isfinite refuses 'inf' and 'nan', which stod accepts. An empty or
        // non-numeric text throws inside the try, and all these cases end at the one throw below.
        if (used == v.size() && std::isfinite(d)) return d;
    } catch (const std::exception&) {
    }
    throw std::invalid_argument(opt + " needs a number, got '" + v + "'");
}
} // namespace

std::string Usage() {
    return "usage: catgame [--headless] [--script FILE] [--data-dir DIR] [--seed N] [--step SECONDS]\n"
           "               [--seconds N] [--log FILE] [--content DIR] [--offline] [--memory-mb N]\n"
           "               [--sandbox FILE] [--mute] [--screenshot FILE --after SECONDS] [--stats] [--scene N]\n"
           "               [--verbose] [--press PATH]... [--fullscreen] [--window WIDTHxHEIGHT]\n"
           "       catgame --check-content [--content DIR] [--data-dir DIR]\n"
           "Without --headless the game opens its window: WASD/arrows move, right-drag looks,\n"
           "Space jumps, Shift sprints, the mouse clicks the UI, F11 toggles full screen.\n"
           "The terminal shows warnings and errors (--verbose: everything); the window's session\n"
           "logs everything to catgame.log in the data directory unless --log names a file.\n"
           "--check-content checks every content file and bakes the levels' navigation, writes\n"
           "content-checked and navcache/ into the data directory and exits: 0 when the content\n"
           "passed, 3 when it is refused (\"content refused: FILE:LINE: what\"). The build runs it\n"
           "and keeps both beside the game, so a first start of the built content skips the check.\n";
}

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i onto the value, so the loop's own ++i goes on to the next option: for --seed 7
        // --mute, i goes 0, 1, 2. The reference a stays on the option, so error messages still
        // name it. The next word is taken as the value even when it starts with dashes.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            // An empty path would quietly mean the default (the real store, the real content).
            if (args[i + 1].empty()) throw std::invalid_argument(a + " needs a value, got an empty text");
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--script") o.script = value();
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--log") o.logFile = value();
        else if (a == "--content") o.contentDir = value();
        else if (a == "--sandbox") o.sandbox = value();
        else if (a == "--seed") {
            double d = Number(a, value());
            // 4294967295 is the largest 32-bit unsigned value; the test must precede the cast,
            // because converting a double that is out of range is undefined.
            if (d < 0 || d > 4294967295.0 || d != std::floor(d)) throw std::invalid_argument("--seed needs a whole number from 0");
            o.seed = unsigned(d);
        } else if (a == "--step") {
            // Rounded to float before the test, so a typed 0.0001 becomes exactly 1e-4f and is
            // accepted.
            o.step = float(Number(a, value()));
            // Shorter steps would take longer than a run could ever last.
            if (!(o.step >= 1e-4f) || o.step > 1)
                throw std::invalid_argument("--step needs a time from 0.0001 to 1 second");
        } else if (a == "--seconds") {
            o.seconds = Number(a, value());
            if (*o.seconds < 0) throw std::invalid_argument("--seconds needs a time of 0 or more");
        } else if (a == "--offline") o.offline = true;
        else if (a == "--memory-mb") {
            double d = Number(a, value());
            if (d < 0 || d != std::floor(d)) throw std::invalid_argument("--memory-mb needs a whole number");
            o.memoryMb = int(d);
        } else if (a == "--mute") o.mute = true;
        else if (a == "--screenshot") o.screenshot = value();
        else if (a == "--after") {
            o.screenshotAfter = Number(a, value());
            if (o.screenshotAfter < 0) throw std::invalid_argument("--after needs a time of 0 or more");
        }
        else if (a == "--stats") o.stats = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--window") {
            const std::string& v = value();
            size_t x = v.find('x');
            if (x == std::string::npos) throw std::invalid_argument("--window needs WIDTHxHEIGHT, got '" + v + "'");
            // For 800x600 x is 3, giving '800' and '600'; '800x' leaves an empty text, which
            // Number refuses.
            double w = Number(a, v.substr(0, x)), h = Number(a, v.substr(x + 1));
            if (w < 160 || h < 120 || w > 16384 || h > 16384 || w != std::floor(w) || h != std::floor(h))
                throw std::invalid_argument("--window needs whole sizes from 160x120 to 16384x16384, got '" + v + "'");
            o.windowWidth = int(w);
            o.windowHeight = int(h);
        }
        else if (a == "--scene") {
            double d = Number(a, value());
            // The upper bound keeps the cast to int valid; whether the build list is that long is
            // tested later, in GameHost::Start.
            if (d < 0 || d > 100000 || d != std::floor(d)) throw std::invalid_argument("--scene needs a build index (a whole number from 0)");
            o.scene = int(d);
        }
        else if (a == "--press") o.press.push_back(value());
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--check-content") o.checkContent = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else throw std::invalid_argument("unknown option '" + a + "'");
    }
    return o;
}

} // namespace app
