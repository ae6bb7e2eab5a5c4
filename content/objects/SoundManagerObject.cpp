/*
 * Builds the sound object: loads five clips into game::SoundManager, then gives it four child
 * objects, each with its own AudioSource. The manager keeps plain pointers to those sources, so
 * the children must live as long as it uses them.
 */
#include "content/objects/SoundManagerObject.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/shell/SoundManager.h"

namespace content {

namespace {
// The source is flat, and its object is parented to the manager's transform.
engine::AudioSource& Channel(engine::GameObject& parent, const char* name, bool loop) {
    engine::AudioSourceDef def;
    def.spatialBlend = 0;  // heard alike everywhere: music and UI
    def.loop = loop;
    return engine::CreateGameObject(name, &parent.transform())
        .AddComponent<engine::AudioSource>(def);
}
}  // namespace

void BuildSoundManager() {
    engine::GameObject& object = engine::CreateGameObject("SoundManager");
    auto& sound = object.AddComponent<game::SoundManager>();
    // A missing clip is named in one warning by the loader and then plays nothing.
    sound.ButtonSoundClip = engine::AudioClip::Load("button_click");
    sound.LevelCompleteClip = engine::AudioClip::Load("level_complete");
    sound.LevelFailClip = engine::AudioClip::Load("level_failed");
    sound.MenuMusicClip = engine::AudioClip::Load("menu_music");
    sound.GameplayMusicClip = engine::AudioClip::Load("gameplay_music");
    sound.ButtonChannel = &Channel(object, "ButtonChannel", false);
    sound.LevelCompleteChannel = &Channel(object, "LevelCompleteChannel", false);
    sound.LevelFailChannel = &Channel(object, "LevelFailChannel", false);
    // The only channel that loops. There are two music clips but no second music channel.
    sound.GameMusicChannel = &Channel(object, "GameMusicChannel", true);
}

}  // namespace content
