/*
 * Turns an animator's current state into joint matrices for a skinned model. Pose drives the work:
 * ClipFor picks a clip and a time, Wrap brings that time inside the clip, and the sampled pose is
 * blended with the outgoing one while a fade runs. The fade compares each call with the one
 * before, so the order of updates in Pose matters.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/core/Transform.h"

namespace engine {

SkinnedMeshRenderer::SkinnedMeshRenderer() {
    Instances<SkinnedMeshRenderer>::Add(this);
}
// Takes the pointer out of the shared list, so all() does not return a destroyed renderer.
SkinnedMeshRenderer::~SkinnedMeshRenderer() {
    Instances<SkinnedMeshRenderer>::Remove(this);
}
const std::vector<SkinnedMeshRenderer*>& SkinnedMeshRenderer::all() {
    return Instances<SkinnedMeshRenderer>::all();
}

// Keeps one entry per state: mapping a state again replaces its clip.
void SkinnedMeshRenderer::MapState(const std::string& state, const std::string& clip) {
    for (auto& [s, c] : stateClips_)
        if (s == state) {
            c = clip;
            return;
        }
    stateClips_.emplace_back(state, clip);
}

void SkinnedMeshRenderer::SetEmissive(const std::string& material, Color emissive) {
    for (auto& [name, color] : emissive_)
        if (name == material) {
            color = emissive;
            return;
        }
    emissive_.emplace_back(material, emissive);
}

// Overrides are matched against the primitive's name; without a match the model's own emissive
// colour is used.
Color SkinnedMeshRenderer::EmissiveOf(const Model::Primitive& primitive) const {
    for (const auto& [name, color] : emissive_)
        if (name == primitive.name) return color;
    return primitive.material.emissive;
}

std::shared_ptr<const Model> SkinnedMeshRenderer::LoadedModel() {
    if (!tried_) {
        // Set before loading, so a failed read is not repeated every frame. Changing `model` after
        // the first call therefore has no effect.
        tried_ = true;
        loaded_ = Model::Load(model);
    }
    return loaded_;
}

// For a 2 s clip, 5 s becomes 1 when looping and 2 when not, and a looping -0.5 becomes 1.5. A
// missing or zero-length clip gives 0, which also keeps fmod from dividing by zero.
float SkinnedMeshRenderer::Wrap(const Model& m, int clip, float seconds, bool loop) {
    if (clip < 0) return 0;
    const float d = m.clips()[static_cast<size_t>(clip)].duration;
    if (d <= 0) return 0;
    if (!loop) return std::clamp(seconds, 0.0f, d);
    const float t = std::fmod(seconds, d);
    return t < 0 ? t + d : t;
}

SkinnedMeshRenderer::Playing SkinnedMeshRenderer::ClipFor(const Model& m, const Animator& animator,
                                                          float& stateSeconds) const {
    const std::string& state = animator.currentState();
    std::string clipName = state;
    for (const auto& [s, c] : stateClips_)
        if (s == state) clipName = c;
    Playing p;
    p.clip = m.FindClip(clipName);
    // Filled in before the early return, because Pose times the fade by it even when the state has
    // no clip.
    stateSeconds = animator.stateTime();
    if (p.clip < 0) return p;
    // The clip runs over the state's length: normalised time 1 is the clip's end.
    const float nt = animator.normalizedTime();
    const float d = m.clips()[static_cast<size_t>(p.clip)].duration;
    // May pass the clip's end: normalised time 1.5 on a 2 s clip gives 3 s, which Wrap later loops
    // or clamps.
    p.seconds = nt * d;
    return p;
}

void SkinnedMeshRenderer::Pose(const Model& m, std::vector<Mat4>& jointMatrices) {
    const Mat4& world = transform().localToWorld();
    const Animator* animator = gameObject().GetComponentInParent<Animator>();
    if (!animator || !animator->controller()) {
        m.JointMatrices(m.RestPose(), world, jointMatrices);
        return;
    }
    const AnimatorController& controller = *animator->controller();
    const int stateIndex = controller.FindState(animator->currentState());
    // A state the controller does not know counts as looping.
    const bool loop = stateIndex < 0 || controller.states()[static_cast<size_t>(stateIndex)].loop;
    float stateSeconds = 0;
    const Playing now = ClipFor(m, *animator, stateSeconds);

    // A new state, or the same one entered again, starts a fade from what was showing.
    const bool changed =
        animator->currentState() != lastState_ || stateSeconds + 1e-4f < lastStateSeconds_;
    // The last state is empty on the first call, so a figure starts directly in its clip with no
    // fade.
    if (changed && !lastState_.empty() && crossFade > 0) {
        // last_ still describes the previous frame here; it must be copied before the updates
        // below overwrite it.
        fadeFrom_ = last_;
        fadeFromLoop_ = lastLoop_;
        // With no clip on either side both poses are the rest pose, so there is nothing to fade.
        fading_ = fadeFrom_.clip >= 0 || now.clip >= 0;
    }
    lastState_ = animator->currentState();
    lastStateSeconds_ = stateSeconds;
    last_ = now;
    lastLoop_ = loop;

    // Sampling starts from the rest pose, so a state without a clip stands at rest and nothing is
    // left over from the last frame.
    pose_ = m.RestPose();
    m.Sample(now.clip, Wrap(m, now.clip, now.seconds, loop), pose_);
    // 0.05 s into a 0.2 s fade gives 0.25, a quarter of the new pose. A crossFade of 0 skips the
    // division and shows the new clip at once.
    const float weight = crossFade > 0 ? stateSeconds / crossFade : 1;
    if (fading_ && weight < 1) {
        // The clip faded from keeps running while it fades out.
        fromPose_ = m.RestPose();
        m.Sample(fadeFrom_.clip,
                 Wrap(m, fadeFrom_.clip, fadeFrom_.seconds + stateSeconds, fadeFromLoop_),
                 fromPose_);
        Model::Blend(fromPose_, pose_, weight, pose_);
    } else {
        // Ends the fade for good; only another state change starts one.
        fading_ = false;
    }
    m.JointMatrices(pose_, world, jointMatrices);
}

}  // namespace engine
