/*
 * Ties caption texts to sound names, one call for each name or numbered family of names; some
 * calls add a number that limits the caption to sounds near enough to matter.
 */
#include "content/objects/SoundCaptions.h"

#include "engine/audio/Captions.h"

namespace content {

void DescribeSounds() {
    using engine::Captions;
    // Her footsteps only when she is near enough to matter.
    Captions::Describe("ghost_step_", "footsteps", 8);
    Captions::Describe("ghost_breath_", "breathing", 6);
    Captions::Describe("ghost_whisper_", "whispering", 6);
    Captions::Describe("ghost_scream_", "a scream");
    Captions::Describe("ghost_alert_", "a scream");
    // The three taunts say different things, so each is named with its number instead of sharing
    // one stem.
    Captions::Describe("ghost_taunt_1", "a girl singing");
    Captions::Describe("ghost_taunt_2", "giggling");
    Captions::Describe("ghost_taunt_3", "a whisper: come play");
    Captions::Describe("ghost_release", "something wakes");
    Captions::Describe("door_creak", "a door creaks");
    Captions::Describe("door_unlock", "a lock opens");
    Captions::Describe("gate_creak", "the gate creaks open");
}

}  // namespace content
