#pragma once

#include <string>

namespace game {

// Values several screens share during one run, the names of the main preference keys, and the
// four preference helpers. The statics take their launch values at every launch and are never
// stored; `LoaderScene` and `Restart` are the only way a request crosses a reload of the main
// scene.
struct GameConstants {
    static inline int CurrentLevel = 0;         // level to create or being played, from 0
    static inline int TotalLevelsUnlocked = 1;  // in-memory copy of "UnlockedLevel"
    // The houses of the level folder (level01.txt ... levelNN.txt), counted at launch.
    static inline int TotalLevelsInGame = 10;
    static inline const int FirstTimeEntryCoins = 100;
    static inline int CurrentSelectedCharacter = 0;
    static inline bool PostProcessingStatus = false;
    static inline bool isInGameplay = false;  // gameplay entered since the last back-to-menu ad
    static inline int LoaderScene = 0;        // 0 restart the level, 1 go home
    static inline int Restart = 0;            // 1: the next menu shell starts gameplay
    static inline const int RewardedVideoViewReward = 250;  // named, read by nothing

    static inline const std::string LevelsUnlockedPrefs = "UnlockedLevel";
    static inline const std::string SoundPrefs = "SoundLevel";
    static inline const std::string MusicPrefs = "MusicLevel";
    static inline const std::string FirstTimeEntry = "FirstTimeEntry";

    // The key that marks character `index` as bought: "UnlockedCharacter" followed by the index
    // in decimal, nothing between ("UnlockedCharacter10").
    static std::string UnlockedCharacterKey(int index);

    // The launch values that the command line may set (--level N), and the `level` automation
    // query (CurrentLevel).
    static void ApplyLaunchOptions();
    static void RegisterAutomation();

    // Store `value` under `Prefs`, then flush the store.
    static void SavePrefsData(const std::string& Prefs, int value);
    static void SavePrefsData(const std::string& Prefs, float value);
    // The stored value, or `DefaultValue` when the key is absent (or holds another type).
    static int ReturnIntPrefsData(const std::string& Prefs, int DefaultValue);
    static float ReturnFloatPrefsData(const std::string& Prefs, float DefaultValue);
    // "UnlockedLevel" (default TotalLevelsUnlocked) read as at least 1: the first house is open
    // whatever a damaged or hand-edited store holds.
    static int StoredLevelsUnlocked();
};

}  // namespace game
