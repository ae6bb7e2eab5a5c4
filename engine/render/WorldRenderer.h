#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Frustum.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"

namespace engine {

class GameObject;
class Light;
class Model;
class PostProcess;
class TextureCache;

// Draws the world through the main camera: shadow maps first (the flashlight's every frame,
// the nearest bulbs' cube maps when something near them moved), then the lit meshes
// (forward, up to eight point and spot lights and one directional light, physically based:
// GGX highlights, normal and roughness maps, in linear light), fog, and the post-processing
// that tone maps and scales the picture up to the window (see PostProcess). What each quality
// level draws is in QualityLevel. Work is split into Prepare (CPU only: what to draw, with
// which lights and shadows) and Submit (the GL calls), so the CPU cost can be measured apart.
class WorldRenderer {
  public:
    struct Stats {
        int drawCalls = 0;        // the world's draws: shadow maps, scene and post-processing
        int shadowDrawCalls = 0;  // of which into shadow maps
        int triangles = 0;        // drawn, every pass included
        int shadowMaps = 0;       // rendered this frame; a bulb's cube map counts once
        int lights = 0;           // point and spot lights lighting the frame
        int staticBatches = 0;    // merged static batches drawn after culling
        int meshes = 0;           // single meshes drawn after culling
        int skinned = 0;          // skinned figures drawn after culling
        float renderScale = 1;    // the world's resolution over the window's
        bool hdr = false;         // drawn in floating-point colour, tone mapped after
    };

    // Static geometry is merged per texture in squares of this size (metres), so that what
    // is out of view can be left out without a draw per piece; the long pieces (walls,
    // floors) in squares twice as large (see RebuildStatic).
    static constexpr float kChunkSize = 16;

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
    // The kinds of mesh the passes draw. The scene pass and the shadow passes both go through
    // DrawItem, so a kind added there is drawn, culled and casts shadows everywhere.
    enum class MeshKind {
        Primitive,    // a unit shape (MeshRenderer::Shape) placed by its model matrix
        Static,       // a merged static batch, in world space
        Caster,       // a chunk of the static geometry, positions only, for shadow maps
        LightCaster,  // the static geometry round one bulb (its cube slot), positions only
        Skinned,      // a skinned figure (SkinnedMeshRenderer), posed for this frame
        Merged,       // single meshes of one texture seen this frame, merged in world space
    };
    enum class Pass { Scene, Depth };
    struct Item {
        MeshKind kind = MeshKind::Primitive;
        int mesh = 0;  // the shape, batch, chunk, slot or skinned figure
        Mat4 model{1};
        const Material* material = nullptr;  // scene pass; valid for the frame
        Bounds bounds;
        float depth = 0;  // distance from the camera, for sorting
        const GameObject* owner = nullptr;
        bool castsShadow = true;
        uint64_t pose = 0;  // a skinned figure's pose, so a bulb sees it move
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
        std::shared_ptr<const Model> model;  // held while its buffers live
        unsigned vbo = 0, ibo = 0, vao = 0;
    };
    struct Batch {
        std::string texture, surfaceMap;
        Mesh mesh;
        Bounds bounds;
        bool transparent = false;  // see-through statics (glass): drawn with the others of its kind
    };
    // The opaque single meshes of one texture and surface map that the scene shows: one draw
    // of their vertices in world space, built again only when what it holds changed.
    struct Merged {
        Batch batch;
        uint64_t signature = 0;
        bool pending = false;  // `data` waits for upload
        MeshData data;
    };
    struct Caster {
        Mesh mesh;
        Bounds bounds;
    };
    // A static piece, kept to build each bulb's own caster mesh.
    struct Piece {
        int shape = 0;
        Mat4 model{1};
        Bounds bounds;
    };
    struct LightData {
        Vec4 posRange;
        Vec4 color;   // linear rgb * intensity, w: 1 for a spot
        Vec4 dirCos;  // spot direction, cosine of the half angle
        const Light* light = nullptr;
    };
    struct SpotShadow {
        int light = -1;  // index into lights_, -1: no spot shadow this frame
        Mat4 viewProj{1};
        float texel = 0, offset = 0;
        std::vector<int> items, chunks;  // what casts into it
    };
    struct CubeSlot {
        uint64_t lightId = 0;  // 0: free
        bool valid = false;    // the map holds that light's shadows
        std::array<uint64_t, 6> faceSignature{};
        std::array<bool, 6> faceDue{};  // drawn again this frame (all six for a new map)
        std::array<Mat4, 6> faceViewProj{};
        std::array<std::vector<int>, 6> faceItems;  // single meshes each face sees
        int light = -1;                             // index into lights_ this frame, -1: not used
        bool render = false;                        // drawn again this frame
        bool rebuildMesh = false;
        Vec3 position{0};
        float range = 1;
        unsigned texture = 0;
        int size = 0;
        Mesh casterMesh;
        std::vector<Vec3> casterData;  // waiting for upload
    };
    struct LitProgram {
        GLProgram program;
        int model = -1, normalMat = -1, tiling = -1, color = -1, emissive = -1, material = -1;
        int viewProj = -1, cameraPos = -1, ambient = -1, lightCount = -1, lightPos = -1,
            lightColor = -1, lightDir = -1, dirDir = -1, dirColor = -1, fog = -1, look = -1;
        int spotLight = -1, spotMatrix = -1, spotTexel = -1;
        int cubeLight0 = -1, cubeLight1 = -1, cubeParams0 = -1, cubeParams1 = -1;
        int joints = -1;  // skinned variants
    };

    void RebuildStatic();
    void UploadStatic();
    void UploadMesh(Mesh& mesh, const MeshData& data);
    void UploadPositions(Mesh& mesh, const std::vector<Vec3>& positions);
    void FreeMesh(Mesh& mesh);
    void PrepareShadows(const struct QualityLevel& q);
    void PlanCubes(const struct QualityLevel& q);
    LitProgram* Lit(int features);
    // The uniforms every lit variant shares for the frame: camera, lights, shadows, fog.
    void BindFrame(const LitProgram& lp);
    void PrepareSkinned();
    const SkinnedMesh& UploadSkinned(const std::shared_ptr<const Model>& model);
    // Draws single items of any kind in a pass, the skinned ones last under their own program;
    // the pass's program is in use before and after.
    void DrawList(const std::vector<int>& items, Pass pass, TextureCache* textures,
                  const Mat4& viewProj);
    void DrawItem(const Item& item, Pass pass, TextureCache* textures, const Mat4& viewProj);
    // Merges the opaque single meshes in view by texture (Merged); opaque_ keeps the rest.
    void MergeOpaque();
    // A depth pass's single meshes: the unit shapes as one draw of world-space triangles (they
    // need no material), the skinned figures apart. The depth program is in use.
    void DrawDepth(const std::vector<int>& items, const Mat4& viewProj);
    void RenderSpotShadow();
    void RenderCube(CubeSlot& slot);
    // False when the GPU cannot draw into the map: reported once, and that kind of shadow is
    // left out from then on.
    bool EnsureSpotMap(int size);
    bool EnsureCube(CubeSlot& slot, int size);

    bool desktopGL_ = false;
    std::map<int, std::unique_ptr<LitProgram>> lit_;
    LitProgram* scene_ = nullptr;  // the variant drawing this frame's scene
    GLProgram depth_, depthSkinned_;
    int depthMatrix_ = -1, depthSkinnedMatrix_ = -1, depthSkinnedJoints_ = -1;
    LitProgram* skinnedScene_ = nullptr;  // the skinned variant of this frame's scene
    std::vector<SkinnedDraw> skinnedDraws_;
    std::vector<SkinnedMesh> skinnedMeshes_;  // uploaded once per model, kept while it lives
    std::unique_ptr<PostProcess> post_;
    std::array<Mesh, 5> shapes_{};
    std::array<Bounds, 5> shapeBounds_{};
    std::array<int, 5> shapeTriangles_{};

    // Static geometry: batches for the scene, chunks and pieces for the shadows.
    uint64_t staticVersion_ = 0;
    bool staticPending_ = false;
    std::vector<Batch> batches_;
    std::vector<MeshData> batchData_;  // waiting for upload
    std::vector<Caster> casters_;
    std::vector<std::vector<Vec3>> casterData_;
    std::vector<Piece> pieces_;
    std::map<std::pair<std::string, std::string>, Merged> merged_;  // by texture, surface map
    std::vector<Merged*> mergedDraw_;                               // this frame's
    Mesh depthMerged_;  // a depth pass's single meshes, merged
    std::vector<Vec3> depthPositions_;

    unsigned spotFbo_ = 0, spotMap_ = 0, cubeFbo_ = 0;
    int spotSize_ = 0;
    bool spotMapBroken_ = false, cubeMapsBroken_ = false;
    std::array<CubeSlot, 2> cubes_{};

    // Prepared frame.
    bool hasCamera_ = false;
    int width_ = 0, height_ = 0, sceneW_ = 0, sceneH_ = 0;
    int originX_ = 0, originY_ = 0;  // of the final picture in the window, pixels
    int features_ = 0;
    Mat4 viewProj_{1};
    Frustum frustum_;
    Vec3 cameraPos_{0};
    Vec3 clear_{0};
    std::vector<Item> items_;  // single meshes in the world this frame
    std::vector<int> visibleBatches_, opaque_, transparent_;
    std::vector<LightData> lights_;
    Vec3 dirLightDir_{0, -1, 0};
    Vec3 dirLightColor_{0};
    SpotShadow spot_;
    int spotShadowSize_ = 0, pcfTaps_ = 1;
    bool postEffects_ = false, grain_ = false, bloom_ = false, fxaa_ = false, hdr_ = false;
    int msaa_ = 0;
    double seconds_ = 0;
    Stats stats_;
};

}  // namespace engine
