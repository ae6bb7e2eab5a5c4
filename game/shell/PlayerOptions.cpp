/*
 * Reads, checks, stores and applies the player's options, with the preference store as the source
 * of truth. Getters turn a missing or unusable stored value into a valid one, and most setters
 * store first and then push the result to the engine or the running level. ApplyAtLaunch repeats
 * that push at start-up for options that act on the engine as a whole. Difficulty works by
 * multiplying the ghost girl's authored values, once when she is created and by a ratio when the
 * choice changes during a level.
 */
#include "game/shell/PlayerOptions.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Captions.h"
#include "engine/automation/Automation.h"
#include "engine/core/EventValue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputBindings.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UIScreen.h"
#include "game/characters/AI.h"
#include "game/gameplay/LevelManager.h"
#include "game/shell/GameConstants.h"
#include "kit/npc/NpcAttack.h"
#include "kit/player/PlayerController.h"

namespace game {

namespace {

// Every house's ghost girl, scaled from how she was authored. Normal is the houses as built.
constexpr PlayerOptions::DifficultyScale kDifficulties[] = {
    {"Story", 0.75f, 0.6f, 0.6f, 0.5f},
    {"Normal", 1, 1, 1, 1},
    {"Nightmare", 1.2f, 1.3f, 1.3f, 1.5f},
};

// Tells a stored choice from a missing one, which the getters hide behind their defaults. Without
// a preference store it answers false, so ApplyAtLaunch leaves those engine settings alone.
bool Stored(const char* key) {
    const auto* prefs = engine::PreferenceStore::instance();
    return prefs && prefs->HasKey(key);
}

// A level's value as automation shows it: rounded to the millimetre, so a scaled 3.2 reads 2.4.
double Shown(float v) {
    return std::round(static_cast<double>(v) * 1000) / 1000;
}

template <size_t N>
float Nearest(const std::array<float, N>& steps, float v, float otherwise) {
    // Comparisons with NaN are false, so without this test a NaN would end up as the last step.
    if (!std::isfinite(v)) return otherwise;
    // The search starts from the last step and replaces it only for a strictly smaller distance.
    // For the speeds 0.5, 0.75 and 1, the value 0.875 is a tie and stays at 1, while 0.625 gives
    // 0.5 because the lower step is met first. Values outside the range land on the nearest end.
    float best = steps.back();
    for (float s : steps)
        if (std::fabs(s - v) < std::fabs(best - v)) best = s;
    return best;
}

float NearestSpeed(float speed) {
    return Nearest(PlayerOptions::kGameSpeeds, speed, 1);
}

// Rescales a ghost girl made at one difficulty to another.
void Rescale(engine::GameObject& ghost, const PlayerOptions::DifficultyScale& from,
             const PlayerOptions::DifficultyScale& to) {
    if (AI* ai = ghost.GetComponent<AI>()) {
        // Dividing by the old scale undoes it before the new one applies, so no authored value has
        // to be kept. A walk speed authored as 3.2 is 2.4 on Story; going to Nightmare multiplies
        // it by 1.2 / 0.75 = 1.6 and gives 3.84, the same as 3.2 * 1.2. This needs every scale in
        // the table to be nonzero.
        ai->walkSpeed *= to.speed / from.speed;
        ai->runSpeed *= to.speed / from.speed;
        ai->attackRange *= to.sight / from.sight;
        ai->listenRange *= to.hearing / from.hearing;
        // Scaled by its own ratio and not copied from attackRange, so a value that has come to
        // differ from attackRange keeps its proportion.
        ai->attackRangeAmt *= to.sight / from.sight;
    }
    if (auto* attack = ghost.GetComponent<kit::NpcAttack>())
        attack->damage *= to.damage / from.damage;
}

}  // namespace

const PlayerOptions::DifficultyScale& PlayerOptions::ScaleOf(Difficulty difficulty) {
    // The enumerator is the table index and is not checked here, so the rows must stay in the
    // order of Difficulty. The difficulty() getter only returns values that fit.
    return kDifficulties[static_cast<int>(difficulty)];
}

std::vector<std::string> PlayerOptions::DifficultyNames() {
    std::vector<std::string> names;
    for (const DifficultyScale& d : kDifficulties) names.emplace_back(d.name);
    return names;
}

PlayerOptions::Difficulty PlayerOptions::difficulty() {
    const int v = GameConstants::ReturnIntPrefsData(kDifficultyPrefs, 1);
    // The range test comes before the cast, so a stored 7 or -1 reads as Normal and never indexes
    // past the table.
    return v >= 0 && v <= 2 ? static_cast<Difficulty>(v) : Difficulty::Normal;
}

void PlayerOptions::SetDifficulty(Difficulty difficulty) {
    // The old scale must be read before the new choice is stored. Afterwards difficulty() would
    // return the new one, the ratio would be 1 and the ghost girl would not change.
    const DifficultyScale& from = ScaleOf(PlayerOptions::difficulty());
    GameConstants::SavePrefsData(kDifficultyPrefs, static_cast<int>(difficulty));
    // The house being played: she becomes what the new difficulty makes of her as authored.
    if (LevelManager* level = RunningLevel())
        if (engine::GameObject* ghost = level->GrudgeGirl.get())
            Rescale(*ghost, from, ScaleOf(difficulty));
}

void PlayerOptions::ApplyDifficulty(engine::GameObject& ghost) {
    // Multiplies whatever the ghost girl holds now, so it must run once per created ghost: a
    // second call on Story would take her speed to 0.75 * 0.75 = 0.5625 of the authored one. Later
    // changes go through SetDifficulty.
    const DifficultyScale& k = ScaleOf(difficulty());
    if (AI* ai = ghost.GetComponent<AI>()) {
        ai->walkSpeed *= k.speed;
        ai->runSpeed *= k.speed;
        ai->attackRange *= k.sight;
        ai->listenRange *= k.hearing;
        ai->attackRangeAmt = ai->attackRange;  // as her activation sets it
    }
    if (auto* attack = ghost.GetComponent<kit::NpcAttack>()) attack->damage *= k.damage;
}

float PlayerOptions::gameSpeed() {
    return NearestSpeed(GameConstants::ReturnFloatPrefsData(kGameSpeedPrefs, 1));
}

void PlayerOptions::SetGameSpeed(float speed) {
    GameConstants::SavePrefsData(kGameSpeedPrefs, NearestSpeed(speed));
    // ApplyGameSpeed reads the speed back from the preferences, so the save has to come first.
    // Without a session the choice is only stored and the engine runs at 1.
    ApplyGameSpeed(CurrentSession() != nullptr);
}

void PlayerOptions::ApplyGameSpeed(bool levelPlayed) {
    engine::Time::SetGameSpeed(levelPlayed ? gameSpeed() : 1.0f);
}

bool PlayerOptions::haptics() {
    return GameConstants::ReturnIntPrefsData(kHapticsPrefs, 0) != 0;
}

void PlayerOptions::SetHaptics(bool on) {
    GameConstants::SavePrefsData(kHapticsPrefs, on ? 1 : 0);
}

void PlayerOptions::Rumble(Haptic why) {
    if (!haptics()) return;
    if (why == Haptic::Hit)
        engine::Haptics::Rumble(0.8f, 0.25f, "hit");
    else
        engine::Haptics::Rumble(0.5f, 0.4f, "scream");
}

void PlayerOptions::SetGraphicsQuality(int level) {
    engine::Platform::SetQualityLevel(level);
    // Stores the level the platform reports after the call and not the one asked for, so the
    // preference matches what is in force.
    GameConstants::SavePrefsData(kGraphicsQualityPrefs, engine::Platform::qualityLevel());
}

void PlayerOptions::SetPostProcessing(bool on) {
    GameConstants::PostProcessingStatus = on;
    engine::RenderSettings::SetPostProcessing(on);
    GameConstants::SavePrefsData(kPostProcessingPrefs, on ? 1 : 0);
}

void PlayerOptions::ApplyAtLaunch() {
    engine::InputBindings::Load();
    // Only stored options are pushed to the engine; a missing key leaves the value the engine
    // started with.
    if (Stored(kBrightnessPrefs))
        engine::RenderSettings::SetDisplayGamma(DisplayGammaOf(brightness()));
    // A text size asked for on the command line wins for that run.
    if (Stored(kTextSizePrefs) && engine::UIScreen::textScale() == 1)
        engine::UIScreen::SetTextScale(textSize());
    if (Stored(kGraphicsQualityPrefs))
        engine::Platform::SetQualityLevel(GameConstants::ReturnIntPrefsData(
            kGraphicsQualityPrefs, engine::Platform::qualityLevel()));
    if (Stored(kPostProcessingPrefs)) {
        GameConstants::PostProcessingStatus =
            GameConstants::ReturnIntPrefsData(kPostProcessingPrefs, 1) != 0;
        engine::RenderSettings::SetPostProcessing(GameConstants::PostProcessingStatus);
    }
}

float PlayerOptions::brightness() {
    const float v = GameConstants::ReturnFloatPrefsData(kBrightnessPrefs, 1);
    // A damaged value that is not finite falls back to 1, since clamping cannot repair a NaN; a
    // finite one such as 4 is pulled to 1.5.
    return std::isfinite(v) ? std::clamp(v, kMinBrightness, kMaxBrightness) : 1.0f;
}

void PlayerOptions::SetBrightness(float value) {
    // Unusable input leaves both the stored brightness and the display as they were.
    if (!std::isfinite(value)) return;
    value = std::clamp(value, kMinBrightness, kMaxBrightness);
    GameConstants::SavePrefsData(kBrightnessPrefs, value);
    engine::RenderSettings::SetDisplayGamma(DisplayGammaOf(value));
}

float PlayerOptions::DisplayGammaOf(float b) {
    // Linear in the brightness: 0.5 gives a gamma of 1.1, 1 gives 2.2 and 1.5 gives 3.3, so a
    // higher brightness lifts the dark tones.
    return kGammaAtBrightness1 * b;
}

float PlayerOptions::CalibrationShade(float gamma) {
    // The light of that surface, in the display pass's terms: 5 % of full at gamma 2.2.
    static const float kLight = std::pow(0.05f, kGammaAtBrightness1);
    // The result is 0.05 to the power 2.2 / gamma: 0.05 at gamma 2.2, 0.0025 at 1.1 and about
    // 0.136 at 3.3. The floor of 0.1 keeps a zero or negative gamma out of the division.
    return std::pow(kLight, 1.0f / std::max(gamma, 0.1f));
}

float PlayerOptions::fieldOfView() {
    const float v = GameConstants::ReturnFloatPrefsData(kit::PlayerController::kPrefFieldOfView,
                                                        kMinFieldOfView);
    // The lower limit is also the default, so a missing or non-finite value gives 60 degrees,
    // while a stored 120 gives 90.
    return std::isfinite(v) ? std::clamp(v, kMinFieldOfView, kMaxFieldOfView) : kMinFieldOfView;
}

void PlayerOptions::SetFieldOfView(float degrees) {
    if (!std::isfinite(degrees)) return;
    GameConstants::SavePrefsData(kit::PlayerController::kPrefFieldOfView,
                                 std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView));
}

float PlayerOptions::textSize() {
    return Nearest(kTextSizes, GameConstants::ReturnFloatPrefsData(kTextSizePrefs, 1), 1);
}

void PlayerOptions::SetTextSize(float scale) {
    // The same rounded size is stored and applied, so 1.3 becomes 1.25 in both places and the next
    // launch shows the same text.
    const float size = Nearest(kTextSizes, scale, 1);
    GameConstants::SavePrefsData(kTextSizePrefs, size);
    engine::UIScreen::SetTextScale(size);
}

void PlayerOptions::RegisterAutomation() {
    using engine::EventValue;
    engine::Automation::RegisterQuery(
        "difficulty", engine::QueryArg::None,
        [](const std::string&, std::string&) { return EventValue(ScaleOf(difficulty()).name); });
    engine::Automation::RegisterQuery(
        "game-speed", engine::QueryArg::None, [](const std::string&, std::string&) {
            // Reports the speed the engine is running at, which can differ from the stored choice
            // when no level is played.
            return EventValue(static_cast<double>(engine::Time::gameSpeed()));
        });
    engine::Automation::RegisterQuery(
        "haptics", engine::QueryArg::None,
        [](const std::string&, std::string&) { return EventValue(haptics()); });
    // the texts' size (1, 1.25, 1.5), the display's gamma (what the brightness makes it),
    // captions on
    engine::Automation::RegisterQuery(
        "gamma", engine::QueryArg::None, [](const std::string&, std::string&) {
            return EventValue(Shown(engine::RenderSettings::displayGamma()));
        });
    engine::Automation::RegisterQuery(
        "text-size", engine::QueryArg::None, [](const std::string&, std::string&) {
            return EventValue(static_cast<double>(engine::UIScreen::textScale()));
        });
    engine::Automation::RegisterQuery(
        "captions", engine::QueryArg::None,
        [](const std::string&, std::string&) { return EventValue(engine::Captions::enabled()); });
    engine::Automation::RegisterQuery(
        "post-processing", engine::QueryArg::None, [](const std::string&, std::string&) {
            return EventValue(engine::RenderSettings::postProcessing());
        });
    // The running level's ghost girl as her level made her: speeds, ranges and damage.
    engine::Automation::RegisterQuery(
        "ghost", engine::QueryArg::Optional,
        [](const std::string& arg, std::string& error) -> EventValue {
            LevelManager* level = RunningLevel();
            engine::GameObject* ghost = level ? level->GrudgeGirl.get() : nullptr;
            const AI* ai = ghost ? ghost->GetComponent<AI>() : nullptr;
            // No level, no ghost girl or no AI on her gives an empty value without an error; the
            // error text is kept for a field name that does not exist.
            if (!ai) return {};
            const auto* attack = ghost->GetComponent<kit::NpcAttack>();
            EventValue::Fields f{
                {"walkSpeed", Shown(ai->walkSpeed)},
                {"runSpeed", Shown(ai->runSpeed)},
                {"attackRange", Shown(ai->attackRange)},
                {"listenRange", Shown(ai->listenRange)},
                {"damage", attack ? EventValue(Shown(attack->damage)) : EventValue()}};
            // Without an argument the answer is the whole set of fields; with one, such as
            // "runSpeed", it is that value alone. The name must match exactly, and damage is empty
            // when she has no attack component.
            if (arg.empty()) return EventValue::Object(std::move(f));
            for (auto& [k, v] : f)
                if (k == arg) return v;
            error = "the ghost has no '" + arg +
                    "' (walkSpeed, runSpeed, attackRange, "
                    "listenRange, damage)";
            return {};
        });
}

}  // namespace game
