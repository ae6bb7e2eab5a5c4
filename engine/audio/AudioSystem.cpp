#include "engine/audio/AudioSystem.h"

namespace engine {

namespace {
AudioSystem* theAudio = nullptr;
}

AudioSystem::AudioSystem(bool) { theAudio = this; }
AudioSystem::~AudioSystem() {
    if (theAudio == this) theAudio = nullptr;
}
AudioSystem* AudioSystem::instance() { return theAudio; }
void AudioSystem::Update() {}

}  // namespace engine
