/*
 * Saves and reads preferences through the GameConstants helpers and checks the results against the
 * engine's preference store. A fresh install must give back the caller's default, and a save must
 * be flushed at once under the type of its argument. Reading back by literal key names also pins
 * down the strings behind the constants.
 */
#include "game/shell/GameConstants.h"

#include "engine/prefs/PreferenceStore.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

using GameConstantsTest = ShellTest;

TEST_F(GameConstantsTest, FreshInstallReadsTheDefaults) {
    // Every read of the unlocked count defaults to the in-memory count: level 0 alone.
    EXPECT_EQ(GameConstants::ReturnIntPrefsData(GameConstants::LevelsUnlockedPrefs,
                                                GameConstants::TotalLevelsUnlocked),
              1);
    EXPECT_FLOAT_EQ(GameConstants::ReturnFloatPrefsData(GameConstants::SoundPrefs, 1), 1.0f);
    EXPECT_FLOAT_EQ(GameConstants::ReturnFloatPrefsData(GameConstants::MusicPrefs, 1), 1.0f);
    EXPECT_EQ(GameConstants::ReturnIntPrefsData(GameConstants::FirstTimeEntry, 0), 0);
}

TEST_F(GameConstantsTest, HelpersWriteFlushedValuesOfTheirOwnType) {
    // The argument's type decides the stored type: 4 goes in as an int, 0.5f as a float.
    GameConstants::SavePrefsData(GameConstants::LevelsUnlockedPrefs, 4);
    GameConstants::SavePrefsData(GameConstants::MusicPrefs, 0.5f);
    auto& prefs = engine_->prefs();
    EXPECT_FALSE(prefs.hasPending());  // each helper write is flushed at once
    EXPECT_EQ(prefs.TypeOf("UnlockedLevel"), "int");
    EXPECT_EQ(prefs.TypeOf("MusicLevel"), "float");
    EXPECT_EQ(GameConstants::ReturnIntPrefsData("UnlockedLevel", 1), 4);
    EXPECT_FLOAT_EQ(GameConstants::ReturnFloatPrefsData("MusicLevel", 1), 0.5f);
    // A value of one type is not read back as another.
    EXPECT_EQ(GameConstants::ReturnIntPrefsData("MusicLevel", 9), 9);
    // The default 2.5f differs from the stored 4, so getting it back shows that the int was passed
    // over, not converted.
    EXPECT_FLOAT_EQ(GameConstants::ReturnFloatPrefsData("UnlockedLevel", 2.5f), 2.5f);
}

TEST_F(GameConstantsTest, UnlockedCharacterKeyAppendsTheDecimalIndex) {
    EXPECT_EQ(GameConstants::UnlockedCharacterKey(0), "UnlockedCharacter0");
    EXPECT_EQ(GameConstants::UnlockedCharacterKey(7), "UnlockedCharacter7");
    // A two-digit index is appended whole, without padding.
    EXPECT_EQ(GameConstants::UnlockedCharacterKey(10), "UnlockedCharacter10");
}

}  // namespace
}  // namespace game::testing
