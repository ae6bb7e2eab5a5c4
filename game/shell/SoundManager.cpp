/*
 * Plays the game's sounds through a music channel that switches between menu and gameplay clips,
 * and through one-shot channels whose clips Start assigns once. Other code reaches it through the
 * shared reference that Awake fills. A missing channel makes its calls do nothing.
 */
#include "game/shell/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace game {

namespace {
void Play(const engine::Ref<engine::AudioSource>& channel) {
    if (engine::AudioSource* source = channel.get()) source->Play();
}
}  // namespace

void SoundManager::Awake() {
    // A second sound manager neither registers nor goes away.
    if (!soundManager) soundManager = this;
}

void SoundManager::Start() {
    // The one-shot channels keep these clips for good; only the music channel switches.
    if (engine::AudioSource* c = ButtonChannel.get()) c->clip = ButtonSoundClip;
    if (engine::AudioSource* c = LevelCompleteChannel.get()) c->clip = LevelCompleteClip;
    if (engine::AudioSource* c = LevelFailChannel.get()) c->clip = LevelFailClip;
}

void SoundManager::PlayButtonSound() {
    Play(ButtonChannel);
}

void SoundManager::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, float intensity) {
    engine::AudioSource* music = GameMusicChannel.get();
    if (!music) return;
    // The clip has to be in place before Play, which starts whatever the channel holds at that
    // moment.
    music->clip = clip;
    music->Play();
    music->volume = intensity;
}

void SoundManager::PlayMainMenuMusic(float intensity) {
    PlayMusic(MenuMusicClip, intensity);
}
void SoundManager::PlayGameplayMusic(float intensity) {
    PlayMusic(GameplayMusicClip, intensity);
}
void SoundManager::ResumeGameplayMusic(float intensity) {
    engine::AudioSource* music = GameMusicChannel.get();
    // Gameplay music that is already running keeps its position and volume. It starts again only
    // when the channel is silent, as after StopMusic, or holds another clip such as the menu's.
    if (music && (!music->isPlaying() || music->clip != GameplayMusicClip))
        PlayGameplayMusic(intensity);
}
void SoundManager::PlayLevelCompleteMusic() {
    Play(LevelCompleteChannel);
}
void SoundManager::PlayLevelFailMusic() {
    Play(LevelFailChannel);
}

void SoundManager::StopMusic() {
    if (engine::AudioSource* music = GameMusicChannel.get()) music->Stop();
}

void SoundManager::SetMusicVolume(float MusicVolume) {
    // Lasts until the next PlayMusic, which sets its own volume.
    if (engine::AudioSource* music = GameMusicChannel.get()) music->volume = MusicVolume;
}

}  // namespace game
