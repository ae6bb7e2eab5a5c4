/*
 * Holds one process-wide clock in whole ticks and converts to seconds only when read. BeginFrame
 * advances the unscaled, game and UI clocks and adds the game ticks to an accumulator, which
 * TakeFixedStep drains by one step per call. Level time is the game clock minus the mark left by
 * MarkLevelLoaded. Reset also restores the time scale and game speed to 1.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct Clock {
    int64_t ticks = 0;  // scaled
    int64_t unscaledTicks = 0;
    int64_t deltaTicks = 0;
    int64_t unscaledDeltaTicks = 0;
    int64_t frame = 0;
    int64_t fixedAccumulator = 0;
    int64_t fixedSteps = 0;
    int64_t levelLoadTicks = 0;
    float scale = 1.0f;
    float speed = 1.0f;
    double scaleRemainder = 0;  // fractional ticks carried between frames at odd scales
    int64_t uiTicks = 0;        // scaled by the time scale only
    int64_t uiDeltaTicks = 0;
    double uiRemainder = 0;
};

// `unscaledTicks` scaled by `factor`, with the fractional tick carried in `remainder`.
int64_t Scaled(int64_t unscaledTicks, double factor, double& remainder) {
    // Factor 1 stays in pure integers; a remainder left from another factor is kept until the
    // factor changes again.
    if (factor == 1.0) return unscaledTicks;
    // At factor 0.5, a frame of 25 ticks gives 12.5: 12 are returned and 0.5 is carried, so the
    // next such frame returns 13 and no time is lost.
    const double exact = static_cast<double>(unscaledTicks) * factor + remainder;
    const auto whole = static_cast<int64_t>(std::floor(exact));
    remainder = exact - static_cast<double>(whole);
    return whole;
}
Clock clock;
constexpr double kTick = 1.0 / static_cast<double>(Time::kTicksPerSecond);
}  // namespace

double Time::time() {
    return static_cast<double>(clock.ticks) * kTick;
}
float Time::deltaTime() {
    return static_cast<float>(static_cast<double>(clock.deltaTicks) * kTick);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(static_cast<double>(clock.unscaledDeltaTicks) * kTick);
}
float Time::timeScale() {
    return clock.scale;
}
void Time::SetTimeScale(float scale) {
    // The argument order matters: std::max returns its first argument when the comparison fails,
    // so a NaN scale becomes 0.
    clock.scale = std::max(0.0f, scale);
}
float Time::gameSpeed() {
    return clock.speed;
}
void Time::SetGameSpeed(float speed) {
    // Tested for finiteness first because clamp cannot bound a NaN.
    clock.speed = std::isfinite(speed) ? std::clamp(speed, 0.1f, 1.0f) : 1.0f;
}
double Time::uiTime() {
    return static_cast<double>(clock.uiTicks) * kTick;
}
int64_t Time::uiTicks() {
    return clock.uiTicks;
}
float Time::uiDeltaTime() {
    return static_cast<float>(static_cast<double>(clock.uiDeltaTicks) * kTick);
}
int64_t Time::frameCount() {
    return clock.frame;
}
double Time::timeSinceLevelLoad() {
    return static_cast<double>(clock.ticks - clock.levelLoadTicks) * kTick;
}
double Time::realtimeSinceStartup() {
    return static_cast<double>(clock.unscaledTicks) * kTick;
}
int64_t Time::ticks() {
    return clock.ticks;
}
int64_t Time::TicksFor(double seconds) {
    // 0.02 s gives 120 ticks; anything under half a tick gives 0.
    return static_cast<int64_t>(std::llround(seconds * static_cast<double>(kTicksPerSecond)));
}
int64_t Time::fixedStepCount() {
    return clock.fixedSteps;
}

void Time::Reset() {
    clock = Clock{};
}

void Time::BeginFrame(int64_t unscaledTicks, bool gameClockRuns) {
    ++clock.frame;
    clock.unscaledDeltaTicks = unscaledTicks;
    clock.unscaledTicks += unscaledTicks;
    int64_t scaled = 0;
    clock.uiDeltaTicks = 0;
    if (gameClockRuns) {
        scaled = Scaled(unscaledTicks, static_cast<double>(clock.scale) * clock.speed,
                        clock.scaleRemainder);
        // The UI clock has its own remainder, since its factor leaves out the game speed and so
        // loses different fractions.
        clock.uiDeltaTicks = Scaled(unscaledTicks, clock.scale, clock.uiRemainder);
        clock.uiTicks += clock.uiDeltaTicks;
    }
    clock.deltaTicks = scaled;
    clock.ticks += scaled;
    clock.fixedAccumulator += scaled;
}

bool Time::TakeFixedStep() {
    // What is left carries over to later frames: with 100-tick frames the accumulator reaches 100
    // (no step), then 200 (one step, 80 left), so six frames give five steps.
    if (clock.fixedAccumulator < kFixedStepTicks) return false;
    clock.fixedAccumulator -= kFixedStepTicks;
    ++clock.fixedSteps;
    return true;
}

void Time::MarkLevelLoaded() {
    clock.levelLoadTicks = clock.ticks;
}

}  // namespace engine
