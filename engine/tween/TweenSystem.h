#pragma once

namespace engine {

// Runs the scale and rotation tweens on the scaled game clock.
class TweenSystem {
public:
    TweenSystem();
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    static TweenSystem* instance();

    // Once per frame, after the routines.
    void Update();
};

}  // namespace engine
