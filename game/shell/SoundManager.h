#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

// The gameplay loop's volume under a level: quiet, so the house's own sounds carry.
constexpr float kGameplayMusicIntensity = 0.25f;

// The game's non-positional sounds on four channels: the music (menu or gameplay loop) and
// one-shot channels for the click and the two result jingles. Screens reach it through
// `soundManager`; the channels are public because some screens play or set them directly.
class SoundManager : public engine::Script {
  public:
    std::shared_ptr<engine::AudioClip> ButtonSoundClip;
    std::shared_ptr<engine::AudioClip> LevelCompleteClip;
    std::shared_ptr<engine::AudioClip> LevelFailClip;
    std::shared_ptr<engine::AudioClip> MenuMusicClip;
    std::shared_ptr<engine::AudioClip> GameplayMusicClip;
    engine::Ref<engine::AudioSource> ButtonChannel;
    engine::Ref<engine::AudioSource> LevelCompleteChannel;
    engine::Ref<engine::AudioSource> LevelFailChannel;
    engine::Ref<engine::AudioSource> GameMusicChannel;  // loops (authored)

    static inline engine::Ref<SoundManager> soundManager;

    void PlayButtonSound();
    // Switch the music loop and set its volume (0..1), replacing whatever the settings set.
    void PlayMainMenuMusic(float intensity);
    void PlayGameplayMusic(float intensity);
    // The gameplay loop for a level made in the screen that is up (a restart from the pause
    // menu, the next level): started again when a win stopped it, left alone while it plays.
    void ResumeGameplayMusic(float intensity);
    void PlayLevelCompleteMusic();
    void PlayLevelFailMusic();  // over the music, which goes on
    void StopMusic();
    void SetMusicVolume(float MusicVolume);

    void Awake() override;
    void Start() override;

  private:
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, float intensity);
};

}  // namespace game
