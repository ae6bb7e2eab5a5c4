#pragma once

#include <cstdint>

namespace engine {

// The game clock. Time is kept as an integer count of ticks (1/6000 s), so that headless
// frames (1/60 s = 100 ticks) and fixed steps (0.02 s = 120 ticks) are exact and every run
// with the same inputs lands on the same instants. Scaled time stands still at time scale 0.
//
// Two factors scale the game clock: the time scale (what the game sets to stop or slow its
// world, 0 while it is hidden) and the game speed (the player's setting for the level's world,
// 0.5x for more time to react). They multiply, so setting one never loses the other. The UI
// clock is the game clock without the game speed: menus, panels and loading screens that run
// over a slowed level keep their pace on it, and stand still with the game clock.
class Time {
  public:
    static constexpr int64_t kTicksPerSecond = 6000;
    static constexpr int64_t kFixedStepTicks = 120;      // 0.02 s
    static constexpr int64_t kHeadlessFrameTicks = 100;  // 1/60 s

    static double time();      // scaled seconds since launch
    static float deltaTime();  // scaled seconds of this frame
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return 0.02f; }
    static float timeScale();
    static void SetTimeScale(float scale);  // clamped to >= 0
    static float gameSpeed();
    static void SetGameSpeed(float speed);    // clamped to [0.1, 1]; 1 at launch
    static double uiTime();                   // seconds of the UI clock since launch
    static int64_t uiTicks();                 // the UI clock in ticks
    static float uiDeltaTime();               // seconds of the UI clock this frame
    static int64_t frameCount();              // frames begun since launch
    static double timeSinceLevelLoad();       // scaled seconds since the last scene load
    static double realtimeSinceStartup();     // unscaled seconds since launch
    static int64_t ticks();                   // scaled clock in ticks
    static int64_t TicksFor(double seconds);  // rounded to the nearest tick
    static int64_t fixedStepCount();

    // Frame loop use only.
    static void Reset();
    // `gameClockRuns` false: a frame in which the game's activity is paused. Only the frame
    // count and the unscaled clock move; scaled time, deltaTime and the fixed steps stand still.
    static void BeginFrame(int64_t unscaledTicks, bool gameClockRuns = true);
    static bool TakeFixedStep();  // true while a fixed step is due this frame
    static void MarkLevelLoaded();
};

}  // namespace engine
