#pragma once
#include <string>

// Every stored entry of the game. Keys are exact, misspellings included: they
// are what existing installations hold.
namespace game::keys {

inline constexpr const char* CatCoins = "CatCoins";
inline constexpr const char* CatKeys = "CatKeys";
inline constexpr const char* Quest = "Quest";
inline constexpr const char* Env = "Env";
inline constexpr const char* FirstTimeOpen = "FirstTimeOpen";
inline constexpr const char* GameTut = "GameTut";
inline constexpr const char* StartCut = "StartCut";
inline constexpr const char* FirstOpen = "FirstOpen";
inline constexpr const char* TutorialStatus = "TutorialStatus";
inline constexpr const char* StartPanel = "StartPanel";
inline constexpr const char* InstPanel = "instPanel";
inline constexpr const char* LookPanel = "lookPanel";
inline constexpr const char* MovePanel = "movePanel";
inline constexpr const char* Start = "Start";
inline constexpr const char* FirstPlay = "FirstPlay";
inline constexpr const char* FirstPlayGame = "FirstPlayGame";
inline constexpr const char* Vibrate = "Vibrate";
inline constexpr const char* CanPlaySounds = "CanPlaySounds";
inline constexpr const char* FirtsGrab = "FirtsGrab";
inline constexpr const char* FirtsAttack = "FirtsAttack";
inline constexpr const char* FirtsPunch = "FirtsPunch";
inline constexpr const char* FirtsGun = "FirtsGun";
inline constexpr const char* FirstSelection = "FirstSelection";
inline constexpr const char* PlayerCat = "PlayerCat";       // bare: chosen index; + index: owned flag
inline constexpr const char* PlayerGranny = "PlayerGranny"; // bare: chosen index; + index: owned flag
inline constexpr const char* ConsentAd = "ConsentAd";
inline constexpr const char* InterInterval = "InterInterval";
inline constexpr const char* Rating = "Rating";
inline constexpr const char* OnceReview = "oncereview";

// A per-index entry: the prefix followed by the index in plain decimal.
inline std::string Indexed(const char* prefix, int index) { return std::string(prefix) + std::to_string(index); }

} // namespace game::keys

namespace game::keys {

// Every fixed key above: scene data that names stored entries must not collide with these.
inline constexpr const char* kFixed[] = {CatCoins,   CatKeys,       Quest,         Env,          FirstTimeOpen, GameTut,
                                         StartCut,   FirstOpen,     TutorialStatus, StartPanel,  InstPanel,     LookPanel,
                                         MovePanel,  Start,         FirstPlay,     FirstPlayGame, Vibrate,      CanPlaySounds,
                                         FirtsGrab,  FirtsAttack,   FirtsPunch,    FirtsGun,     FirstSelection, PlayerCat,
                                         PlayerGranny, ConsentAd,   InterInterval, Rating,       OnceReview};

// A fixed key, or a per-index entry of the character rows.
inline bool IsGameKey(const std::string& key) {
    for (const char* k : kFixed)
        if (key == k) return true;
    for (const char* prefix : {PlayerCat, PlayerGranny}) {
        std::string p(prefix);
        if (key.size() > p.size() && key.compare(0, p.size(), p) == 0 &&
            key.find_first_not_of("0123456789", p.size()) == std::string::npos)
            return true;
    }
    return false;
}

} // namespace game::keys
