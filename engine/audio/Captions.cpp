/*
 * Turns a sound that starts into a short line of text with the side it came from. Heard finds the
 * description for the clip, drops what is faint, out of range or switched off, then refreshes or
 * adds a line and reports it. Descriptions and lines are lists shared by the whole process. No
 * timer removes old lines: they are swept out when Current or Heard runs.
 */
#include "engine/audio/Captions.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EventStream.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

namespace {

struct Description {
    std::string stem, words;
    float range = 0;
};

std::vector<Description>& Descriptions() {
    static std::vector<Description> d;
    return d;
}

std::vector<Captions::Line>& Lines() {
    static std::vector<Captions::Line> lines;
    return lines;
}

// A sound fainter than this is not captioned: the player could not hear it either.
constexpr float kAudible = 0.02f;

// The longest matching stem wins, whatever the order of description: with "step" and "step_wood"
// described, "step_wood_2" takes the second. The pointer goes into the shared vector, so it holds
// only until descriptions are added or cleared.
const Description* Find(const std::string& clip) {
    const Description* best = nullptr;
    for (const Description& d : Descriptions())
        if (clip.compare(0, d.stem.size(), d.stem) == 0 &&
            (!best || d.stem.size() > best->stem.size()))
            best = &d;
    return best;
}

void DropExpired() {
    const double now = Time::time();
    // A line from a game clock that has since started again (a new launch) goes too.
    std::erase_if(Lines(), [now](const Captions::Line& l) {
        // A line is given at most kShowSeconds to live, so on a running clock it is never further
        // ahead than that. After a restart at 0, a line due at 103 is beyond 0 + 3 + 1 and goes.
        return l.until < now || l.until > now + Captions::kShowSeconds + 1;
    });
}

}  // namespace

bool Captions::enabled() {
    PreferenceStore* prefs = PreferenceStore::instance();
    const AudioSystem* audio = AudioSystem::instance();
    const bool firstLaunchDefault = !(audio && audio->hasDevice());
    if (!prefs) return firstLaunchDefault;
    // A value stored under another type counts as nothing stored and is overwritten, so GetInt
    // below reads an int.
    if (prefs->TypeOf(kPrefKey) != "int") prefs->SetInt(kPrefKey, firstLaunchDefault ? 1 : 0);
    return prefs->GetInt(kPrefKey, 0) != 0;
}

void Captions::SetEnabled(bool on) {
    if (PreferenceStore* prefs = PreferenceStore::instance()) prefs->SetInt(kPrefKey, on ? 1 : 0);
    if (!on) Lines().clear();
}

void Captions::Describe(const std::string& stem, const std::string& words, float range) {
    for (Description& d : Descriptions())
        if (d.stem == stem) {
            d.words = words;
            d.range = range;
            return;
        }
    Descriptions().push_back({stem, words, range});
}

void Captions::ClearDescriptions() {
    Descriptions().clear();
}

std::vector<Captions::Line> Captions::Current() {
    DropExpired();
    return Lines();
}

void Captions::Clear() {
    Lines().clear();
}

std::string Captions::DirectionOf(float offsetX, float offsetZ, float forwardX, float forwardZ) {
    const float f = std::hypot(forwardX, forwardZ);
    if (f < 1e-5f)
        forwardX = 0, forwardZ = 1;
    else
        forwardX /= f, forwardZ /= f;
    // The world is left-handed: the right of a listener facing +Z is +X.
    const float ahead = offsetX * forwardX + offsetZ * forwardZ;
    // The listener's right is (forwardZ, -forwardX). Facing +X, a sound at offset (0, -1) gives
    // ahead 0 and right 1, so 90 degrees: "right".
    const float right = offsetX * forwardZ - offsetZ * forwardX;
    const float angle = std::atan2(right, ahead) * 180 / 3.14159265f;  // 0 ahead, 90 right
    // Exactly 45 counts as ahead and exactly 135 as behind. A sound at the listener's own spot
    // gives angle 0, "ahead".
    if (std::abs(angle) <= 45) return "ahead";
    if (std::abs(angle) >= 135) return "behind";
    return angle > 0 ? "right" : "left";
}

void Captions::Heard(const AudioClip& clip, const AudioSource& source, float gain) {
    const Description* d = Find(clip.name());
    if (!d || gain < kAudible || !enabled()) return;
    std::string direction;
    if (source.spatialBlend > 0) {
        Vec3 ear{0}, forward = math::kForward;
        if (AudioListener* l = AudioListener::current()) {
            ear = l->transform().position();
            forward = l->transform().forward();
        }
        const Vec3 offset = source.transform().position() - ear;
        // Distance here includes height, though the direction ignores it. Sounds with no spatial
        // blend skip this test and keep an empty direction.
        if (d->range > 0 && glm::length(offset) > d->range) return;
        direction = DirectionOf(offset.x, offset.z, forward.x, forward.z);
    }
    DropExpired();
    const std::string text = "[" + d->words + (direction.empty() ? "" : ", " + direction) + "]";
    const double until = Time::time() + kShowSeconds;
    auto& lines = Lines();
    auto it = std::find_if(lines.begin(), lines.end(),
                           [&](const Line& l) { return l.words == d->words; });
    // Lines are matched by their words, so clips of different stems described alike share one
    // line.
    if (it != lines.end()) {
        const bool turned = it->direction != direction;
        it->until = until;
        it->direction = direction;
        it->text = text;
        if (!turned) return;
        // Kept in its place; only a new side is news.
    } else {
        if (lines.size() >= kMaxLines) lines.erase(lines.begin());
        lines.push_back({text, d->words, direction, until});
    }
    EventStream::Emit(
        "caption", {{"text", text}, {"clip", clip.name()}, {"source", source.gameObject().name()}});
}

}  // namespace engine
