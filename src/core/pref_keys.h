#pragma once
// The one catalogue of saved keys: every key text the game stores in the preference store, the
// builders of the composite keys, the first-run values and the scene-index conventions.

#include <string>

namespace keys {

// ---- wallet and progress ----
inline constexpr const char* kCash = "Cash";
inline constexpr const char* kScore = "Score";
inline constexpr const char* kGameScore = "gamescore";
inline constexpr const char* kLevelsClearedAmature = "LevelsClearedAmature";
inline constexpr const char* kLevelsClearedPro = "LevelsClearedPro";

// ---- player choices ----
inline constexpr const char* kMode = "mode";
inline constexpr const char* kLoadLevel = "LoadLevel";
inline constexpr const char* kSelectedVehicle = "SelectedVehicle";
inline constexpr const char* kSelectedBiker = "SelectedBiker";
inline constexpr const char* kTypeOfControl = "typeOfControl";

// ---- settings and markers ----
inline constexpr const char* kSound = "Sound";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kSecondTime = "SecondTime";
inline constexpr const char* kRateUs = "RateUs";
inline constexpr const char* kFirstTimeOpen = "FIRST_TIME_OPEN";

// ---- the mailbox between the scenes and the ad service ----
inline constexpr const char* kLoadAdCallDB = "LoadAdCallDB";
inline constexpr const char* kPauseAdCallDB = "PauseAdCallDB";
inline constexpr const char* kLvlCompleteAdCallDB = "LvlCompleteAdCallDB";
inline constexpr const char* kLvlFailedAdCallDB = "LvlFailedAdCallDB";
inline constexpr const char* kRewardAdCallDB = "RewardAdCallDB";
inline constexpr const char* kRewardWatched = "rewardWatched";
inline constexpr const char* kRewardWatched1 = "rewardWatched1";
inline constexpr const char* kRewardWacthed = "RewardWacthed";  // spelled so in saved data
inline constexpr const char* kCashDB = "CashDB";
inline constexpr const char* kPServicesDB = "PServicesDB";
inline constexpr const char* kLowerDvc = "LowerDvc";

// ---- composite keys: fixed text and the decimal digits of a non-negative index ----
inline constexpr const char* kVehiclePrefix = "Vehicle ";  // with the trailing blank
inline constexpr const char* kBikerPrefix = "Biker ";      // with the trailing blank

/// Ownership of bike n: "Vehicle " + n.
std::string vehicleOwned(int bike);
/// Ownership of rider n: "Biker " + n.
std::string bikerOwned(int rider);
/// Unlock of wheel set w of bike v: "Vehicle_" + v + "_Wheels_" + w.
std::string wheelSetUnlocked(int bike, int wheelSet);
/// Index of the wheel set fitted to bike v: "Vehicle_" + v + "Selected_".
std::string wheelSetFitted(int bike);

// ---- values ----
/// The two values of "Sound" and "Music": 0 is on, so an absent key means on.
inline constexpr int ON = 0;
inline constexpr int OFF = 1;
inline constexpr int kModeAmateur = 0;
inline constexpr int kModePro = 1;
inline constexpr int kFirstRunCash = 5000;

// ---- scene indices ----
inline constexpr int kMenuScene = 0;
inline constexpr int kFirstLevelScene = 1;
inline constexpr int kLevelCount = 20;
/// The scene the delayed loader adds to an open scene.
inline constexpr int kDelayedAdditiveScene = 14;
/// Level entry i (0-based) of the level screen is played in scene index i + 1.
inline constexpr int sceneOfLevelEntry(int entry) { return entry + 1; }
/// The only level that offers the control-scheme panel.
inline constexpr int kControlSchemeScene = 1;
/// The rating prompt follows a clear of scene 2, 4, 6, 8 or 10.
inline constexpr bool offersRating(int scene) { return scene >= 2 && scene <= 10 && scene % 2 == 0; }

}  // namespace keys
