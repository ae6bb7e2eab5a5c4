#include "game/shell/GameConstants.h"

#include <algorithm>

#include "engine/automation/Automation.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/LaunchOptions.h"

namespace game {

namespace {
engine::PreferenceStore* Store() {
    return engine::PreferenceStore::instance();
}
}  // namespace

void GameConstants::ApplyLaunchOptions() {
    const int level = engine::LaunchOptions::Get().level;
    if (level >= 0 && level < TotalLevelsInGame) CurrentLevel = level;
}

void GameConstants::RegisterAutomation() {
    engine::Automation::RegisterQuery(
        "level", engine::QueryArg::None,
        [](const std::string&, std::string&) -> engine::EventValue { return CurrentLevel; });
}

std::string GameConstants::UnlockedCharacterKey(int index) {
    return "UnlockedCharacter" + std::to_string(index);
}

void GameConstants::SavePrefsData(const std::string& Prefs, int value) {
    if (auto* s = Store()) {
        s->SetInt(Prefs, value);
        s->Save();
    }
}

void GameConstants::SavePrefsData(const std::string& Prefs, float value) {
    if (auto* s = Store()) {
        s->SetFloat(Prefs, value);
        s->Save();
    }
}

int GameConstants::ReturnIntPrefsData(const std::string& Prefs, int DefaultValue) {
    auto* s = Store();
    return s ? s->GetInt(Prefs, DefaultValue) : DefaultValue;
}

float GameConstants::ReturnFloatPrefsData(const std::string& Prefs, float DefaultValue) {
    auto* s = Store();
    return s ? s->GetFloat(Prefs, DefaultValue) : DefaultValue;
}

int GameConstants::StoredLevelsUnlocked() {
    return std::max(1, ReturnIntPrefsData(LevelsUnlockedPrefs, TotalLevelsUnlocked));
}

}  // namespace game
