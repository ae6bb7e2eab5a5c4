#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {

// A visible primitive at its object's transform. Unit sizes, centred on the object's origin,
// scaled by the transform:
//   Box      1 x 1 x 1
//   Sphere   1 across
//   Cylinder 1 across, 2 high (along Y)
//   Capsule  1 across, 2 high (along Y), rounded ends
//   Quad     1 x 1 in the XY plane, facing -Z (drawn from both sides)
// A static renderer (walls, floors, furniture that never moves) is merged with the other
// static geometry of the same texture into a few large draws; moving it later is not seen
// until the static set changes. Headless runs keep the component and draw nothing.
class MeshRenderer : public Component {
  public:
    enum class Shape { Box, Sphere, Cylinder, Capsule, Quad };

    MeshRenderer();
    ~MeshRenderer() override;
    // Every renderer that exists, creation order (valid for the current call).
    static const std::vector<MeshRenderer*>& all();
    // Bumped when a static renderer comes, goes or changes its static flag.
    static uint64_t staticVersion();

    Shape shape = Shape::Box;
    Material material;

    bool isStatic() const { return static_; }
    void SetStatic(bool isStatic);
    // A static renderer whose look or place changed: merge it again.
    void MarkStaticDirty();

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool static_ = false;
};

}  // namespace engine
