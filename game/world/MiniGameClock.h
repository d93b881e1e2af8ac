#pragma once
#include <cmath>
#include <string>

namespace game {

// The mini-games' clock face: whole seconds, rounded, as four digits with a colon before the
// last two (45 s reads "00:45", 9.6 s "00:10", 125 s "01:25"). Never below zero: a clock that
// overshoots in its last frame reads "00:00".
inline std::string MiniGameClockText(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    long long whole = std::llround(std::fmin(double(seconds), 1e9));
    std::string digits = std::to_string(whole);
    if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
    digits.insert(digits.size() - 2, ":");
    return digits;
}

} // namespace game
