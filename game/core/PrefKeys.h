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
