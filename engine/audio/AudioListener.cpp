/*
 * Holds the master volume and the list of enabled listeners, from which current picks the first
 * that is active, so switching that one off hands over to the next.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {
float masterVolume = 1;
std::vector<AudioListener*>& Enabled() {
    static std::vector<AudioListener*> listeners;  // enable order
    return listeners;
}
}  // namespace

float AudioListener::volume() {
    return masterVolume;
}
void AudioListener::SetVolume(float v) {
    masterVolume = std::clamp(v, 0.0f, 1.0f);
}

AudioListener* AudioListener::current() {
    for (AudioListener* l : Enabled())
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

void AudioListener::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Enabled(), this);
}
AudioListener::~AudioListener() {
    // The list holds raw pointers, so a listener must leave it before its memory goes; erasing one
    // already removed does nothing.
    std::erase(Enabled(), this);
}

}  // namespace engine
