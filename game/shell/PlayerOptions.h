#pragma once

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

// The player's options that outlast a launch: difficulty, game speed, haptics, and the settings
// screen's graphics quality and post-processing. Each setter stores its key at once (flushed)
// and applies the option where it acts; each option's default plays the game as authored. The
// controls of the settings screen and the pause menu call these; automation reads the effects
// (`ghost`, `difficulty`, `game-speed`, `time`, `haptics`, `quality`, `post-processing`).
struct PlayerOptions {
    // --- difficulty: one table scales the ghost girl of every house ---
    enum class Difficulty { Story = 0, Normal = 1, Nightmare = 2 };
    struct DifficultyScale {
        const char* name;  // "Story", "Normal", "Nightmare"
        float speed;       // her walk and run speeds
        float sight;       // her range of sight (the AI's attackRange)
        float hearing;     // her range of hearing (listenRange)
        float damage;      // the hit points each of her hits takes
    };
    static constexpr const char* kDifficultyPrefs = "Difficulty";  // int 0..2; default 1, Normal
    static const DifficultyScale& ScaleOf(Difficulty difficulty);
    static std::vector<std::string> DifficultyNames();  // "Story", "Normal", "Nightmare"
    static Difficulty difficulty();  // the stored one; anything out of range reads Normal
    // Stored at once; a level takes it when it is created, and the ghost girl of a level
    // being played (the pause menu) is rescaled to it at once.
    static void SetDifficulty(Difficulty difficulty);
    // Scales a ghost girl just created with her level (her AI and her attack) by the stored
    // difficulty. Normal leaves her exactly as authored.
    static void ApplyDifficulty(engine::GameObject& ghost);

    // --- game speed: the level's world (the ghost, timers, cut-scenes), not menus or ads ---
    static constexpr const char* kGameSpeedPrefs = "GameSpeed";  // float; default 1
    static constexpr std::array<float, 3> kGameSpeeds{0.5f, 0.75f, 1.0f};
    static float gameSpeed();  // the stored one as the nearest of kGameSpeeds
    // Stored at once (as the nearest of kGameSpeeds) and applied at once to a level being
    // played. The world runs at it while a gameplay screen lives (ApplyGameSpeed).
    static void SetGameSpeed(float speed);
    // The engine's game speed: the stored one while a level is played, else 1.
    static void ApplyGameSpeed(bool levelPlayed);

    // --- haptics: a short rumble on a hit and on the ghost girl's scream ---
    static constexpr const char* kHapticsPrefs = "Haptics";  // int 0 off, 1 on; default 0
    enum class Haptic { Hit, Scream };
    static bool haptics();
    static void SetHaptics(bool on);
    // Rumbles the device (where it has a rumble) when haptics are on.
    static void Rumble(Haptic why);

    // --- graphics: the settings screen's quality level and post-processing switch ---
    // The platform quality level 0..5; absent: the platform's default level.
    static constexpr const char* kGraphicsQualityPrefs = "GraphicsQuality";
    // 0 off, 1 on; absent: as the renderer starts (on).
    static constexpr const char* kPostProcessingPrefs = "PostProcessing";
    static void SetGraphicsQuality(int level);  // stored and applied
    static void SetPostProcessing(bool on);     // stored and applied (GameConstants too)
    // The stored graphics choices, the text size and the bindings, applied at launch.
    static void ApplyAtLaunch();

    // --- brightness: the display's gamma after the tone curve (RenderSettings::displayGamma) ---
    // The calibration screen at a first launch and the settings' slider set it.
    static constexpr const char* kBrightnessPrefs = "Brightness";  // float; default 1
    static constexpr float kMinBrightness = 0.5f;
    static constexpr float kMaxBrightness = 1.5f;
    static constexpr float kGammaAtBrightness1 = 2.2f;  // a phone screen's
    static float brightness();                          // the stored one, within the range
    static void SetBrightness(float value);             // stored and applied at once
    static float DisplayGammaOf(float brightness);
    // How bright the calibration's symbol shows at `gamma`: a surface just above black in the
    // house (5 % of full at the default gamma) as the display pass would put it on screen.
    static float CalibrationShade(float gamma);

    // --- field of view: the player's camera, vertical degrees ---
    // The key is the player controller's (kit::PlayerController::kPrefFieldOfView, float).
    static constexpr float kMinFieldOfView = 60;  // as the game has always been
    static constexpr float kMaxFieldOfView = 90;
    static float fieldOfView();                 // the stored one, within the range
    static void SetFieldOfView(float degrees);  // stored; the player's camera takes it at once

    // --- text size: the texts of every screen, larger for reading ---
    static constexpr const char* kTextSizePrefs = "TextSize";  // float; default 1
    static constexpr std::array<float, 3> kTextSizes{1.0f, 1.25f, 1.5f};
    static float textSize();               // the stored one as the nearest of kTextSizes
    static void SetTextSize(float scale);  // stored (the nearest) and laid out at once

    static void RegisterAutomation();
};

}  // namespace game
