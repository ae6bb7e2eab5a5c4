#include "game/shell/SoundManager.h"

namespace game {

void SoundManager::Awake() {
    // A second sound manager neither registers nor goes away.
    if (!soundManager) soundManager = this;
}

void SoundManager::Start() {}
void SoundManager::PlayButtonSound() {}
void SoundManager::PlayMainMenuMusic(float) {}
void SoundManager::PlayGameplayMusic(float) {}
void SoundManager::PlayLevelCompleteMusic() {}
void SoundManager::PlayLevelFailMusic() {}
void SoundManager::StopMusic() {}
void SoundManager::SetMusicVolume(float) {}

}  // namespace game
