#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace game {

// The game's non-positional sounds on four channels: the music (menu or gameplay loop) and
// one-shot channels for the click and the two result jingles. Screens reach it through
// `soundManager`.
class SoundManager : public engine::Script {
  public:
    static inline engine::Ref<SoundManager> soundManager;

    void PlayButtonSound();
    void PlayMainMenuMusic(float intensity);
    void PlayGameplayMusic(float intensity);
    void PlayLevelCompleteMusic();
    void PlayLevelFailMusic();
    void StopMusic();
    void SetMusicVolume(float MusicVolume);

    void Awake() override;
    void Start() override;
};

}  // namespace game
