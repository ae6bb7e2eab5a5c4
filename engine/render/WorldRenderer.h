#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Material.h"

namespace engine {

class Model;
class TextureCache;

// Draws the world through the main camera: lit meshes (forward, up to eight point and spot
// lights and one directional light per frame), fog, then the post-processing pass (vignette,
// film grain, colour grading) that also scales the picture up from the quality level's
// resolution. Work is split into Prepare (CPU only: what to draw, with which lights) and
// Submit (the GL calls), so the CPU cost can be measured apart.
class WorldRenderer {
  public:
    struct Stats {
        int drawCalls = 0;
        int staticBatches = 0;
        int lights = 0;
        int meshes = 0;  // dynamic meshes drawn after culling
        int skinned = 0;  // skinned figures drawn after culling
    };

    WorldRenderer();
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool Init(bool desktopGL, std::string& error);
    // Chooses what to draw for a window of this many pixels. Time drives the film grain.
    void Prepare(int width, int height, double seconds);
    // Draws into the default framebuffer: the whole window, or the rectangle of the prepared
    // size whose lower-left corner is at the origin (a letterboxed frame).
    void Submit(TextureCache& textures);
    void SetOrigin(int x, int y) {
        originX_ = x;
        originY_ = y;
    }
    const Stats& stats() const { return stats_; }

  private:
    struct Mesh {
        unsigned vbo = 0, ibo = 0, vao = 0;
        int indexCount = 0;
    };
    struct Draw {
        int shape = 0;
        Mat4 model{1};
        Material material;
        float depth = 0;  // view distance, for sorting see-through meshes
    };
    struct Batch {
        std::string texture;
        Mesh mesh;
    };
    struct LightData {
        Vec4 posRange;
        Vec4 color;   // rgb * intensity, w: 1 for a spot
        Vec4 dirCos;  // spot direction, cosine of the half angle
    };

    // A skinned figure to draw: its model, its joints for this frame (three rows of each
    // model-to-world matrix) and the emissive colour of each primitive.
    struct SkinnedDraw {
        std::shared_ptr<const Model> model;
        std::vector<Vec4> jointRows;
        std::vector<Color> emissive;
        Color tint{1, 1, 1, 1};
    };
    struct SkinnedMesh {
        std::shared_ptr<const Model> model;
        unsigned vbo = 0, ibo = 0, vao = 0;
    };

    void RebuildStatic();
    // Uniforms every world program shares: camera, lights, fog.
    void BindFrame(const GLProgram& program) const;
    void PrepareSkinned();
    void DrawSkinned(TextureCache& textures);
    const SkinnedMesh& UploadSkinned(const std::shared_ptr<const Model>& model);
    void UploadMesh(Mesh& mesh, const struct MeshData& data);
    void FreeMesh(Mesh& mesh);
    void EnsureTarget(int width, int height);

    GLProgram lit_, post_, skinned_;
    std::vector<SkinnedMesh> skinnedMeshes_;  // uploaded once per model, kept while it lives
    std::array<Mesh, 5> shapes_{};
    std::vector<Batch> batches_;
    uint64_t staticVersion_ = 0;
    unsigned fbo_ = 0, colorTex_ = 0, depthRb_ = 0, quadVao_ = 0, quadVbo_ = 0;
    int targetW_ = 0, targetH_ = 0;

    // Prepared frame.
    bool hasCamera_ = false;
    int width_ = 0, height_ = 0, sceneW_ = 0, sceneH_ = 0;
    int originX_ = 0, originY_ = 0;  // of the final picture in the window, pixels
    Mat4 viewProj_{1};
    Vec3 cameraPos_{0};
    Color clear_{0, 0, 0, 1};
    std::vector<Draw> opaque_, transparent_;
    std::vector<SkinnedDraw> skinnedDraws_;
    std::vector<LightData> lights_;
    Vec3 dirLightDir_{0, -1, 0};
    Vec3 dirLightColor_{0};
    bool postEffects_ = false, grain_ = false, specular_ = false;
    double seconds_ = 0;
    Stats stats_;
};

}  // namespace engine
