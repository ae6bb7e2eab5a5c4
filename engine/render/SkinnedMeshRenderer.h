#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Model.h"

namespace engine {

class Animator;

// Draws a skinned Model at its object, posed by the Animator on the same object or the
// nearest parent that has one: the animator's current state names the clip to play (a state
// can be mapped to a clip of another name), run over the state's length, looping as the state
// does. When the state changes, the figure cross-fades from the pose it was in to the new clip
// over `crossFade` seconds of the animator's time, so nothing snaps. With no animator, or a
// state without a clip, the figure stands in its rest pose.
//
// The model is read the first time the renderer asks for it; headless runs, which draw
// nothing, never read it.
class SkinnedMeshRenderer : public Component {
  public:
    SkinnedMeshRenderer();
    ~SkinnedMeshRenderer() override;
    // Every renderer that exists, creation order (valid for the current call).
    static const std::vector<SkinnedMeshRenderer*>& all();

    std::string model;       // asset name under assets/models ("ghost_girl")
    float crossFade = 0.2f;  // seconds from one clip to the next  [Limit: >= 0]
    Color tint{1, 1, 1, 1};  // multiplies every material's colour

    // Plays `clip` for the animator state `state` instead of the clip named like the state.
    void MapState(const std::string& state, const std::string& clip);
    // Replaces the emissive colour of the primitives whose material is named `material`
    // (glows that game code turns up and down); a black colour switches the glow off.
    void SetEmissive(const std::string& material, Color emissive);
    // The emissive colour a primitive is drawn with.
    Color EmissiveOf(const Model::Primitive& primitive) const;

    // The model, read on first use (renderer only); null when it cannot be read.
    std::shared_ptr<const Model> LoadedModel();
    // Poses the figure for this frame: each joint's matrix from model space to world space.
    // Reads the animator and keeps the cross-fade going; call once per drawn frame.
    void Pose(const Model& m, std::vector<Mat4>& jointMatrices);

  private:
    struct Playing {
        int clip = -1;
        float seconds = 0;  // into the clip
    };
    Playing ClipFor(const Model& m, const Animator& animator, float& stateSeconds) const;
    static float Wrap(const Model& m, int clip, float seconds, bool loop);

    std::shared_ptr<const Model> loaded_;
    bool tried_ = false;
    std::vector<std::pair<std::string, std::string>> stateClips_;
    std::vector<std::pair<std::string, Color>> emissive_;

    // The cross-fade, tracked from one drawn frame to the next.
    std::string lastState_;
    float lastStateSeconds_ = 0;
    Playing last_;
    bool lastLoop_ = true;
    Playing fadeFrom_;
    bool fadeFromLoop_ = true;
    bool fading_ = false;
    Model::Pose pose_, fromPose_;
};

}  // namespace engine
