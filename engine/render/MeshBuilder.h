#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// One vertex as the world shader reads it. Colour, emissive and surface carry a static
// batch's materials; single meshes keep them neutral and take the material as uniforms.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Vec4 color{1, 1, 1, 1};
    Vec3 emissive{0, 0, 0};
    Vec2 surface{1, 1};  // roughness, metalness: a batch's materials; 1, 1 for single meshes
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles, counter-clockwise seen from outside
};

// Builds the primitives at the sizes MeshRenderer documents, and merges placed copies of
// them (static batches). CPU only, so tests and headless tools can use it.
class MeshBuilder {
  public:
    static MeshData Build(MeshRenderer::Shape shape);
    // Appends `mesh` placed by `model`, its vertices carrying `material`'s colours and its
    // texture coordinates scaled by the material's tiling.
    static void Append(MeshData& into, const MeshData& mesh, const Mat4& model,
                       const Material& material);
};

}  // namespace engine
