#pragma once

namespace content {

// The "SoundManager" object of the main scene: its four channels as children named after
// their fields, and the five generated clips.
void BuildSoundManager();

}  // namespace content
