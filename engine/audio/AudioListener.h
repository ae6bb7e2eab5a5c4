#pragma once

#include "engine/core/Component.h"

namespace engine {

// The ears of the scene, usually on the camera: sounds are panned and rolled off from its
// object's placement. The first enabled listener in an active object is the one used; with
// none, the listener stands at the origin facing +Z.
class AudioListener : public Component {
  public:
    // The master volume for all sound, 0..1 (the settings screen's sound slider).
    static float volume();
    static void SetVolume(float volume);
    // The listener in use, or null.
    static AudioListener* current();

    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;
};

}  // namespace engine
