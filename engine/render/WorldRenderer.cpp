/*
 * Turns the scene's meshes, posed figures and lights into one frame in two steps. Prepare culls,
 * sorts and merges, picks the lights and plans the shadow maps, leaving lists of plain indices
 * into shared arrays. Submit uploads what is pending, draws the planned shadow maps, then the
 * static batches, the merged and single meshes and the glass, and hands the picture to
 * post-processing. The indices hold for the frame they were made for, so Prepare must run before
 * Submit, and Init before both. The feature bits gathered on the way pick the shader variant.
 */
#include "engine/render/WorldRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/FramebufferCheck.h"
#include "engine/render/GpuMemory.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/PostProcess.h"
#include "engine/render/QualityLevel.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/render/ToneCurve.h"
#include "engine/render/WorldShaders.h"

namespace engine {

namespace {

// BindFrame's light arrays are this long, and Prepare clamps the number of lights it keeps to it,
// so raising a quality level's limit alone gives no more than this.
constexpr int kMaxLights = 8;
// The shape enum is walked by casting 0 to 4, so its values must stay contiguous from zero and
// this count must grow with it.
constexpr int kShapes = 5;

// Lit program variants.
constexpr int kSurfaceMaps = 1, kSpecular = 2, kSpotShadow = 4, kCubeShadows = 8, kToneMap = 16,
              kPcf4 = 32, kPcf9 = 64, kSkinned = 128;

// Texture units of the lit program.
constexpr int kUnitAlbedo = 0, kUnitSurface = 1, kUnitSpot = 2, kUnitCube0 = 3, kUnitCube1 = 4;

// The near planes of the shadow projections: geometry closer to the light than this casts nothing.
// BindFrame also hands kCubeNear to the shader, so the projection in PlanCubes and the lookup
// share the one value.
constexpr float kSpotNear = 0.1f, kCubeNear = 0.1f;

// The six faces of a cube map as GL lays them out: where each looks, and its up.
const Vec3 kFaceDir[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
// Paired by index with kFaceDir, in the order of GL_TEXTURE_CUBE_MAP_POSITIVE_X + f. The up
// vectors follow GL's own face orientation; change one and that face's shadows come out turned or
// mirrored.
const Vec3 kFaceUp[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};

// A colour as written (as it looks on screen) in linear light; below zero stays below zero,
// so a light flickered negative still darkens.
float Linear(float v) {
    // The curve is mirrored about zero: the magnitude is decoded and the sign put back, so -0.5
    // gives exactly the negative of what 0.5 gives.
    return v < 0 ? -ToneCurve::Decode(-v) : ToneCurve::Decode(v);
}
Vec3 Linear(const Color& c) {
    return {Linear(c.r), Linear(c.g), Linear(c.b)};
}

// Records the layout into the vertex array that is bound, reading from the array buffer that is
// bound, so both must be bound before the call. The indices are the shader's input locations.
// Location 5 holds two floats here but four integer joint indices in UploadSkinned, which is why
// the figures need vertex shaders of their own.
void SetVertexLayout() {
    const GLsizei stride = sizeof(MeshVertex);
    auto attrib = [&](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(MeshVertex, position));
    attrib(1, 3, offsetof(MeshVertex, normal));
    attrib(2, 2, offsetof(MeshVertex, uv));
    attrib(3, 4, offsetof(MeshVertex, color));
    attrib(4, 3, offsetof(MeshVertex, emissive));
    attrib(5, 2, offsetof(MeshVertex, surface));
}

// The unit shapes' vertices on the CPU, for merging.
const std::array<MeshData, kShapes>& UnitShapes() {
    // Built on the first call and shared from then on. Callers on the merge paths read these
    // copies, as the ones Init uploads are thrown away on the CPU side.
    static const std::array<MeshData, kShapes> unit = [] {
        std::array<MeshData, kShapes> u;
        for (int s = 0; s < kShapes; ++s)
            u[static_cast<size_t>(s)] = MeshBuilder::Build(static_cast<MeshRenderer::Shape>(s));
        return u;
    }();
    return unit;
}

// An object already marked for destruction is still found in the renderer lists, so it is ruled
// out here along with the inactive ones.
bool Visible(const GameObject& o) {
    return o.activeInHierarchy() && !o.isDestroyPending();
}

// A running FNV-1a style hash: xor a byte in, then multiply. The order of the bytes matters, but
// how they are split over Add calls does not. It sees raw bytes, so two equal values with
// different bit patterns, such as 0 and -0, count as a change and cost a rebuild.
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void Add(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
};

// Packs the square's column into the high 32 bits and its row into the low ones. With a size of 8,
// x = -1 and z = 9 floor to column -1 and row 1. Floor, unlike a cast, keeps -1 and 1 in different
// squares, and the mask stops a negative row's sign bits from spilling into the column. Height
// plays no part.
int64_t ChunkKey(const Vec3& p, float size) {
    const auto cx = static_cast<int64_t>(std::floor(p.x / size));
    const auto cz = static_cast<int64_t>(std::floor(p.z / size));
    return (cx << 32) ^ (cz & 0xffffffff);
}

}  // namespace

WorldRenderer::WorldRenderer() = default;

// Deletes GL objects by name, so the GL context has to be current when the renderer is destroyed.
WorldRenderer::~WorldRenderer() {
    for (Mesh& m : shapes_) FreeMesh(m);
    for (Batch& b : batches_) FreeMesh(b.mesh);
    for (Caster& c : casters_) FreeMesh(c.mesh);
    for (auto& [key, m] : merged_) FreeMesh(m.batch.mesh);
    FreeMesh(depthMerged_);
    for (SkinnedMesh& m : skinnedMeshes_) {
        glDeleteVertexArrays(1, &m.vao);
        GpuMemory::DeleteBuffers(1, &m.vbo);
        GpuMemory::DeleteBuffers(1, &m.ibo);
    }
    for (CubeSlot& s : cubes_) {
        FreeMesh(s.casterMesh);
        GpuMemory::DeleteTextures(1, &s.texture);
    }
    GpuMemory::DeleteTextures(1, &spotMap_);
    if (spotFbo_) glDeleteFramebuffers(1, &spotFbo_);
    if (cubeFbo_) glDeleteFramebuffers(1, &cubeFbo_);
}

bool WorldRenderer::Init(bool desktopGL, std::string& error) {
    // Set before the first Lit call, which passes it on to the shader build.
    desktopGL_ = desktopGL;
    // The variant every frame can fall back on is built now, so a broken shader stops here.
    if (!Lit(0)) {
        error = "the world shader cannot be built";
        return false;
    }
    if (!depth_.Build(shaders::DepthVertex(), shaders::DepthFragment(), desktopGL, error))
        return false;
    depthMatrix_ = depth_.Uniform("uMatrix");
    if (!depthSkinned_.Build(shaders::SkinnedDepthVertex(), shaders::DepthFragment(), desktopGL,
                             error))
        return false;
    depthSkinnedMatrix_ = depthSkinned_.Uniform("uMatrix");
    depthSkinnedJoints_ = depthSkinned_.Uniform("uJoints");
    post_ = std::make_unique<PostProcess>();
    if (!post_->Init(desktopGL, error)) return false;
    // Besides uploading the shape, this keeps its local box. Prepare and RebuildStatic transform
    // that box for their culling, so neither can run before this loop has.
    for (int s = 0; s < kShapes; ++s) {
        const MeshData data = MeshBuilder::Build(static_cast<MeshRenderer::Shape>(s));
        UploadMesh(shapes_[static_cast<size_t>(s)], data);
        Bounds b = Bounds::Empty();
        for (const MeshVertex& v : data.vertices) b.Grow(v.position);
        shapeBounds_[static_cast<size_t>(s)] = b;
        shapeTriangles_[static_cast<size_t>(s)] = static_cast<int>(data.indices.size() / 3);
    }
    return true;
}

// Finds or builds the lit program for a set of feature bits. Variants are compiled on first use,
// so a new combination of settings costs a compile in the frame that first needs it. Returns null
// for a variant that failed. A fresh build leaves its own program in use, so callers must call Use
// on the one they want afterwards.
WorldRenderer::LitProgram* WorldRenderer::Lit(int features) {
    auto it = lit_.find(features);
    // A failed build stays in the map with no program id, so later frames get null at once and do
    // not compile the same broken variant again.
    if (it != lit_.end()) return it->second->program.id() ? it->second.get() : nullptr;
    auto p = std::make_unique<LitProgram>();
    std::string defines;
    if (features & kSurfaceMaps) defines += "#define SURFACE_MAPS 1\n";
    if (features & kSpecular) defines += "#define SPECULAR 1\n";
    if (features & kSpotShadow) defines += "#define SPOT_SHADOW 1\n";
    if (features & kCubeShadows) defines += "#define CUBE_SHADOWS 1\n";
    if (features & kToneMap) defines += "#define TONE_MAP 1\n";
    // The nine-tap bit wins if both are set; with neither, PCF_TAPS is left undefined and the
    // shader's own choice holds.
    if (features & kPcf9)
        defines += "#define PCF_TAPS 9\n";
    else if (features & kPcf4)
        defines += "#define PCF_TAPS 4\n";
    std::string error;
    LitProgram* raw = p.get();
    // Stored before the build, so that a failure is remembered too. The raw pointer stays good,
    // since the map owns the program through a unique_ptr.
    lit_[features] = std::move(p);
    const char* vertex = (features & kSkinned) ? shaders::SkinnedLitVertex() : shaders::LitVertex();
    if (!raw->program.Build(vertex, shaders::LitFragment().c_str(), desktopGL_, error, defines)) {
        Log::WarningOnce("render:lit" + std::to_string(features),
                         "a world shader variant failed, drawing a plainer one: " + error);
        return nullptr;
    }
    const GLProgram& g = raw->program;
    // Looked up once per variant, as a lookup for every draw would be slow. GL reports -1 for a
    // uniform the variant does not use and ignores writes to -1, so the drawing code can set the
    // full list whatever the features.
    raw->model = g.Uniform("uModel");
    raw->normalMat = g.Uniform("uNormalMat");
    raw->tiling = g.Uniform("uTiling");
    raw->color = g.Uniform("uColor");
    raw->emissive = g.Uniform("uEmissive");
    raw->material = g.Uniform("uMaterial");
    raw->viewProj = g.Uniform("uViewProj");
    raw->cameraPos = g.Uniform("uCameraPos");
    raw->ambient = g.Uniform("uAmbient");
    raw->lightCount = g.Uniform("uLightCount");
    raw->lightPos = g.Uniform("uLightPosRange");
    raw->lightColor = g.Uniform("uLightColor");
    raw->lightDir = g.Uniform("uLightDirCos");
    raw->dirDir = g.Uniform("uDirLightDir");
    raw->dirColor = g.Uniform("uDirLightColor");
    raw->fog = g.Uniform("uFog");
    raw->look = g.Uniform("uLook");
    raw->spotLight = g.Uniform("uSpotLight");
    raw->spotMatrix = g.Uniform("uSpotMatrix");
    raw->spotTexel = g.Uniform("uSpotTexel");
    raw->cubeLight0 = g.Uniform("uCubeLight0");
    raw->cubeLight1 = g.Uniform("uCubeLight1");
    raw->cubeParams0 = g.Uniform("uCubeParams0");
    raw->cubeParams1 = g.Uniform("uCubeParams1");
    raw->joints = g.Uniform("uJoints");
    // Every sampler on a unit of its own: two kinds of sampler on one unit is an error.
    g.Use();
    // Sampler units belong to the program and are kept with it, so setting them once here is
    // enough. They must match the units DrawItem and BindFrame bind to.
    glUniform1i(g.Uniform("uTex"), kUnitAlbedo);
    glUniform1i(g.Uniform("uSurface"), kUnitSurface);
    glUniform1i(g.Uniform("uSpotShadow"), kUnitSpot);
    glUniform1i(g.Uniform("uCubeShadow0"), kUnitCube0);
    glUniform1i(g.Uniform("uCubeShadow1"), kUnitCube1);
    return raw;
}

// Fills a mesh, making its GL names the first time and reusing them afterwards, so a rebuilt mesh
// keeps its vertex array. Empty data leaves indexCount at 0, which DrawItem takes as nothing to
// draw.
void WorldRenderer::UploadMesh(Mesh& mesh, const MeshData& data) {
    if (!mesh.vao) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ibo);
    }
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is part of the bound vertex array's state, so it has to come after
    // glBindVertexArray; otherwise it would be written into whichever array was bound before.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Reports the new sizes in bytes. Done on each upload, as a refill may be larger or smaller
    // than what the buffer held.
    GpuMemory::SetBuffer(mesh.vbo, static_cast<int64_t>(data.vertices.size() * sizeof(MeshVertex)));
    GpuMemory::SetBuffer(mesh.ibo, static_cast<int64_t>(data.indices.size() * sizeof(uint32_t)));
    SetVertexLayout();
    // Unbound so that a later index buffer binding cannot change this mesh's.
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(data.indices.size());
}

// Triangles as loose corners (no index sharing needed: depth only), drawn with an index
// buffer all the same so every kind draws the same way.
void WorldRenderer::UploadPositions(Mesh& mesh, const std::vector<Vec3>& positions) {
    if (!mesh.vao) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ibo);
    }
    // Simply 0, 1, 2 and so on: two triangles arrive as six corners and get the indices 0 to 5.
    // Shared corners are repeated.
    std::vector<uint32_t> indices(positions.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vec3)),
                 positions.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    GpuMemory::SetBuffer(mesh.vbo, static_cast<int64_t>(positions.size() * sizeof(Vec3)));
    GpuMemory::SetBuffer(mesh.ibo, static_cast<int64_t>(indices.size() * sizeof(uint32_t)));
    // Position is the sole input here, matching location 0 of the depth shader; such a mesh cannot
    // be drawn with the lit program.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(indices.size());
}

// Resetting the struct clears the names and the index count, so DrawItem skips the mesh and a
// later upload makes new names.
void WorldRenderer::FreeMesh(Mesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    GpuMemory::DeleteBuffers(1, &mesh.vbo);
    GpuMemory::DeleteBuffers(1, &mesh.ibo);
    mesh = {};
}

// Merges the static renderers: per texture and chunk for the scene, per chunk (positions
// only) for the shadow maps. The see-through ones (window glass) are merged apart and cast no
// shadows: panes of one material blend the same in any order. CPU work; UploadStatic hands
// it to GL.
void WorldRenderer::RebuildStatic() {
    // Walks the static renderers once, finds or opens the batch each belongs to, and bakes it in.
    // The results are built in locals and swapped in at the end, together with the list of pieces
    // from which PlanCubes cuts the bulbs' own meshes.
    const std::array<MeshData, kShapes>& unit = UnitShapes();
    // The strings are borrowed from the renderers' materials for the length of this function and
    // compared by value, so two materials naming the same texture share a batch.
    struct Key {
        int64_t chunk;
        bool longPiece;
        const std::string* texture;
        const std::string* surface;
        bool transparent;
    };
    std::vector<Key> keys;
    std::vector<Batch> batches;
    std::vector<MeshData> data;
    std::vector<std::pair<int64_t, bool>> casterKeys;  // square, long piece
    std::vector<Caster> casters;
    std::vector<std::vector<Vec3>> casterData;
    pieces_.clear();
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (!r->isStatic() || !r->enabled() || !Visible(r->gameObject())) continue;
        const bool transparent = r->material.transparent();
        const Mat4& m = r->transform().localToWorld();
        const auto shape = static_cast<size_t>(r->shape);
        const Bounds b = Bounds::Transformed(shapeBounds_[shape], m);
        // A piece reaching well beyond a quarter of its square (a long wall, a floor) is merged
        // with the other long ones, in squares twice as large: a view sees most of a house's
        // walls and floors anyway, and fewer squares are fewer draws. The short pieces (the
        // furniture) keep small squares, so a room behind the player costs nothing.
        const Vec3 size = b.max - b.min;
        // Only the ground extent counts, not the height. If kChunkSize were 8, a piece 3 long
        // would be a long one (3 > 2) and be filed by its centre in squares of 16, while a tall,
        // thin post would stay in a square of 8.
        const bool longPiece = std::max(size.x, size.z) > kChunkSize / 4;
        const int64_t chunk = ChunkKey(b.center(), longPiece ? 2 * kChunkSize : kChunkSize);
        size_t k = 0;
        // A linear search, with k serving as the index into keys, batches and data alike, so the
        // three must grow together. longPiece is part of the match because the two grids number
        // their squares alike: square (0, 0) exists in both and covers different ground.
        while (k < keys.size() &&
               !(keys[k].chunk == chunk && keys[k].longPiece == longPiece &&
                 *keys[k].texture == r->material.texture &&
                 *keys[k].surface == r->material.surfaceMap && keys[k].transparent == transparent))
            ++k;
        if (k == keys.size()) {
            keys.push_back(
                {chunk, longPiece, &r->material.texture, &r->material.surfaceMap, transparent});
            Batch batch;
            batch.texture = r->material.texture;
            batch.surfaceMap = r->material.surfaceMap;
            batch.transparent = transparent;
            batch.bounds = Bounds::Empty();
            batches.push_back(std::move(batch));
            data.emplace_back();
        }
        // The transform and the material's values go into the vertices, which is why DrawItem
        // draws a batch with an identity matrix and neutral uniforms. A static object that moves
        // stays where it was baked until the static version changes.
        MeshBuilder::Append(data[k], unit[shape], m, r->material);
        batches[k].bounds.Grow(b.min);
        batches[k].bounds.Grow(b.max);
        if (transparent) continue;

        // The long pieces cast from chunks of their own too: in with the rest they would
        // stretch the chunk's box, and the square's furniture would be drawn into every shadow
        // map that box touches.
        const std::pair<int64_t, bool> casterKey{chunk, longPiece};
        // The caster key leaves out the textures, as depth needs none: several batches of one
        // square end up in a single caster mesh.
        size_t c = 0;
        while (c < casterKeys.size() && casterKeys[c] != casterKey) ++c;
        if (c == casterKeys.size()) {
            casterKeys.push_back(casterKey);
            casters.push_back({{}, Bounds::Empty()});
            casterData.emplace_back();
        }
        // The indexed shape is unrolled into loose world-space corners, ready for UploadPositions.
        for (uint32_t i : unit[shape].indices)
            casterData[c].push_back(Vec3(m * Vec4(unit[shape].vertices[i].position, 1)));
        casters[c].bounds.Grow(b.min);
        casters[c].bounds.Grow(b.max);
        // The pieces are kept one by one as well, because a bulb's reach cuts across the chunks
        // and PlanCubes picks by piece.
        pieces_.push_back({static_cast<int>(shape), m, b});
    }
    // The old GL names must be freed while these vectors still hold them; after the moves below
    // they would be lost.
    for (Batch& b : batches_) FreeMesh(b.mesh);
    for (Caster& c : casters_) FreeMesh(c.mesh);
    batches_ = std::move(batches);
    batchData_ = std::move(data);
    casters_ = std::move(casters);
    casterData_ = std::move(casterData);
    // The vertices wait on the CPU until Submit. Until then the new batches have no vertex array,
    // though their bounds can already be culled.
    staticPending_ = true;
    // The bulbs' own caster meshes were cut from the old geometry.
    for (CubeSlot& s : cubes_) {
        // Marks the map's contents as stale, so all six faces are due again, not just those whose
        // signature changed.
        s.valid = false;
        s.rebuildMesh = true;
    }
}

// batchData_ and casterData_ run parallel to batches_ and casters_. They are dropped after the
// upload, so a second call does nothing until the next rebuild. A frame without a camera leaves
// the work pending.
void WorldRenderer::UploadStatic() {
    if (!staticPending_) return;
    for (size_t i = 0; i < batches_.size(); ++i) UploadMesh(batches_[i].mesh, batchData_[i]);
    for (size_t i = 0; i < casters_.size(); ++i) UploadPositions(casters_[i].mesh, casterData_[i]);
    batchData_.clear();
    casterData_.clear();
    staticPending_ = false;
}

// Plans the frame. The order matters: the static batches must exist before they are culled, the
// items and lights must be complete before PrepareShadows stores indices into them, and features_
// gets its shadow bits last.
void WorldRenderer::Prepare(int width, int height, double seconds) {
    stats_ = {};
    width_ = width;
    height_ = height;
    seconds_ = seconds;
    // The lists below hold indices into items_ or one another, so they are emptied together; one
    // left over would point at the wrong thing.
    items_.clear();
    skinnedDraws_.clear();
    visibleBatches_.clear();
    opaque_.clear();
    transparent_.clear();
    mergedDraw_.clear();
    lights_.clear();
    spot_.light = -1;
    // A slot loses its light for the frame but keeps its light id, map and signatures. A bulb that
    // comes back to its slot can then go on with the map it had.
    for (CubeSlot& s : cubes_) {
        s.light = -1;
        s.render = false;
    }
    const QualityLevel& q = QualityLevel::For(Platform::qualityLevel());
    // A positive setting overrides the quality level. The result is held between a half and one:
    // at a width of 1280, a scale of 0.75 gives 960, and 0.3 is raised to 0.5 and gives 640. The
    // scene is at least one pixel each way, even for a window of no size.
    const float scale =
        RenderSettings::renderScale() > 0 ? RenderSettings::renderScale() : q.resolutionScale;
    stats_.renderScale = std::clamp(scale, 0.5f, 1.0f);
    sceneW_ = std::max(1, static_cast<int>(std::lround(width * stats_.renderScale)));
    sceneH_ = std::max(1, static_cast<int>(std::lround(height * stats_.renderScale)));
    postEffects_ = q.postEffects && RenderSettings::postProcessing();
    grain_ = postEffects_ && q.filmGrain;
    hdr_ = q.hdr && post_->hdrSupported();
    bloom_ = q.bloom && hdr_;
    // FXAA also stands in for MSAA where the hardware offers fewer than two samples.
    fxaa_ = q.antiAliasing == QualityLevel::AntiAliasing::Fxaa ||
            (q.antiAliasing == QualityLevel::AntiAliasing::Msaa && post_->maxSamples() < 2);
    msaa_ = q.antiAliasing == QualityLevel::AntiAliasing::Msaa ? 4 : 0;
    pcfTaps_ = q.pcfTaps;
    // Without an HDR target the lit shader has to do the tone mapping itself, so kToneMap is set
    // exactly when hdr_ is off. Submit may still add it if the target cannot be had.
    features_ = (q.surfaceMaps ? kSurfaceMaps : 0) | (q.specular ? kSpecular : 0) |
                (hdr_ ? 0 : kToneMap) |
                (q.pcfTaps >= 9   ? kPcf9
                 : q.pcfTaps >= 4 ? kPcf4
                                  : 0);
    stats_.hdr = hdr_;

    Camera* cam = Camera::main();
    hasCamera_ = cam != nullptr;
    // The lists were emptied above, so a frame without a camera has nothing planned, and Submit
    // just clears the window.
    if (!cam) return;
    clear_ = Linear(cam->clearColor);
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    viewProj_ = cam->ProjectionMatrix(aspect) * cam->ViewMatrix();
    frustum_ = Frustum(viewProj_);
    cameraPos_ = cam->transform().position();

    // The costly merge runs when the set of static renderers reports a new version, not per frame.
    // It has to come before the culling below, which reads batches_.
    if (staticVersion_ != MeshRenderer::staticVersion()) {
        RebuildStatic();
        staticVersion_ = MeshRenderer::staticVersion();
    }
    for (size_t i = 0; i < batches_.size(); ++i) {
        const Batch& b = batches_[i];
        if (!frustum_.Sees(b.bounds)) continue;
        if (!b.transparent) {
            visibleBatches_.push_back(static_cast<int>(i));
            continue;
        }
        // Glass: with the see-through single meshes, farthest first.
        Item it;
        it.kind = MeshKind::Static;
        it.mesh = static_cast<int>(i);
        it.bounds = b.bounds;
        it.depth = glm::length(b.bounds.center() - cameraPos_);
        it.castsShadow = false;  // and it has no owner
        transparent_.push_back(static_cast<int>(items_.size()));
        items_.push_back(it);
    }
    // Nearest first, so the depth test spares the shading of what is behind.
    std::sort(visibleBatches_.begin(), visibleBatches_.end(), [&](int a, int b) {
        return glm::length(batches_[static_cast<size_t>(a)].bounds.center() - cameraPos_) <
               glm::length(batches_[static_cast<size_t>(b)].bounds.center() - cameraPos_);
    });

    // Single meshes: every one in the world (they may cast shadows into view), the ones in
    // view for the scene.
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (r->isStatic() || !r->enabled() || !Visible(r->gameObject())) continue;
        Item it;
        it.kind = MeshKind::Primitive;
        it.mesh = static_cast<int>(r->shape);
        it.model = r->transform().localToWorld();
        it.material = &r->material;
        it.bounds = Bounds::Transformed(shapeBounds_[static_cast<size_t>(r->shape)], it.model);
        it.depth = glm::length(it.bounds.center() - cameraPos_);
        it.owner = &r->gameObject();
        it.castsShadow = !r->material.transparent();
        // Taken before the push, so it is this item's own index. The item is stored whether or not
        // it is in view, since the shadow passes search items_; the view test decides just whether
        // the scene draws it.
        const int index = static_cast<int>(items_.size());
        items_.push_back(it);
        if (!frustum_.Sees(it.bounds)) continue;
        (r->material.transparent() ? transparent_ : opaque_).push_back(index);
    }
    // Adds the figures to items_ and opaque_, so it must run before the sorts and before
    // MergeOpaque.
    PrepareSkinned();
    std::sort(opaque_.begin(), opaque_.end(), [&](int a, int b) {
        return items_[static_cast<size_t>(a)].depth < items_[static_cast<size_t>(b)].depth;
    });
    // Blending needs the far surfaces drawn first. The depth is the distance to the centre of the
    // box, so two large panes that overlap are ordered by their centres.
    std::sort(transparent_.begin(), transparent_.end(), [&](int a, int b) {
        return items_[static_cast<size_t>(a)].depth > items_[static_cast<size_t>(b)].depth;
    });
    MergeOpaque();

    // Lights: the directional one that shines brightest, and the point and spot lights that
    // reach nearest to the camera, as many as the quality level affords.
    struct Candidate {
        float score;
        LightData data;
    };
    std::vector<Candidate> candidates;
    float bestDirectional = 0;
    // Stays black when no directional light shines; the direction then keeps its last value.
    dirLightColor_ = Vec3(0);
    for (Light* l : Light::all()) {
        if (!l->isActiveAndEnabled() || l->gameObject().isDestroyPending() || l->intensity <= 0)
            continue;
        // A colour component may be negative and darken, but a directional light needs a total
        // above zero to be chosen.
        const Vec3 color = Linear(l->color) * l->intensity;
        if (l->type == Light::Type::Directional) {
            const float strength = color.r + color.g + color.b;
            if (strength > bestDirectional) {
                bestDirectional = strength;
                dirLightColor_ = color;
                dirLightDir_ = math::Normalized(l->transform().forward());
            }
            continue;
        }
        const Vec3 p = l->transform().position();
        // Kept above zero, as the range becomes the far plane of the shadow projections.
        const float range = std::max(0.01f, l->range.value());
        // A light whose reach is out of view lights nothing seen (its shadows neither).
        if (!frustum_.Sees(p, range)) continue;
        // The distance to the edge of the light's reach, negative when the camera stands inside
        // it. A lamp 6 away with a range of 10 scores -4 and beats one 3 away with a range of 5,
        // which scores -2.
        const float gap = glm::length(p - cameraPos_) - range;
        const bool spot = l->type == Light::Type::Spot;
        // spotAngle is the full cone, so 60 degrees stores the cosine of 30, about 0.87. The clamp
        // keeps the cone from closing to nothing or opening flat. Point lights get these values
        // too; the fourth part of the colour, 1 or 0, tells the kinds apart.
        const float halfAngle = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
        candidates.push_back(
            {gap,
             {Vec4(p, range), Vec4(color, spot ? 1.0f : 0.0f),
              Vec4(math::Normalized(l->transform().forward()), std::cos(halfAngle)), l}});
    }
    // Stable, so lights with equal scores keep the order of the light list and do not trade places
    // between frames.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    // At least one light is allowed, whatever the quality level says, and no more than the arrays
    // in BindFrame can hold.
    const size_t n =
        std::min(candidates.size(), static_cast<size_t>(std::clamp(q.maxLights, 1, kMaxLights)));
    for (size_t i = 0; i < n; ++i) lights_.push_back(candidates[i].data);
    stats_.lights = static_cast<int>(lights_.size());

    // Must come last: it stores positions in lights_ and items_, which are final from here on.
    PrepareShadows(q);
}

// Skinned figures, posed for the frame: every one in the world (a figure out of view still
// casts its shadow into it), the ones in view for the scene.
void WorldRenderer::PrepareSkinned() {
    std::vector<Mat4> joints;
    for (SkinnedMeshRenderer* r : SkinnedMeshRenderer::all()) {
        if (!r->enabled() || !Visible(r->gameObject())) continue;
        std::shared_ptr<const Model> model = r->LoadedModel();
        if (!model) continue;
        // Bounded by the rest pose's sphere, grown for the reach of a lunge or a stride.
        const Mat4& m = r->transform().localToWorld();
        // The longest of the matrix's three axes is the largest scale. A radius of 1 under a scale
        // of (1, 2, 1) becomes 1 * 2 * 1.5 = 3, so the sphere covers the figure however it is
        // turned.
        const float scale =
            std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
        const Vec3 centre(m * Vec4(model->boundsCentre(), 1));
        const float radius = model->boundsRadius() * scale * 1.5f;
        SkinnedDraw d;
        r->Pose(*model, joints);
        // Three rows per joint, so 20 joints take 60 vectors. The fourth row of such a matrix is
        // 0, 0, 0, 1 and is not sent. GLM stores columns, hence the transpose below to get at the
        // rows.
        d.jointRows.reserve(joints.size() * 3);
        for (const Mat4& j : joints) {
            const glm::mat4 t = glm::transpose(j);  // rows of the 3x4 part
            d.jointRows.push_back(t[0]);
            d.jointRows.push_back(t[1]);
            d.jointRows.push_back(t[2]);
        }
        // One glow per primitive, in the model's order; DrawItem reads them back with the same
        // index.
        for (const Model::Primitive& p : model->primitives())
            d.emissive.push_back(r->EmissiveOf(p));
        d.tint = r->tint;
        // The pointer is moved out here, so anything that reads the model has to come before this
        // line.
        d.model = std::move(model);
        Item it;
        it.kind = MeshKind::Skinned;
        // The index this draw will have once it is pushed below, so the push must stay after it.
        it.mesh = static_cast<int>(skinnedDraws_.size());
        it.bounds = {centre - Vec3(radius), centre + Vec3(radius)};
        it.depth = glm::length(centre - cameraPos_);
        it.owner = &r->gameObject();
        // A figure faded by its tint casts no shadow at all; there is no half shadow.
        it.castsShadow = d.tint.a >= 1;
        // The item's own matrix is left unset for a figure, since the joint rows place it. This
        // hash of the rows is what tells PlanCubes that the figure moved or changed its pose.
        Hash h;
        h.Add(d.jointRows.data(), d.jointRows.size() * sizeof(Vec4));
        it.pose = h.h;
        skinnedDraws_.push_back(std::move(d));
        const int index = static_cast<int>(items_.size());
        items_.push_back(it);
        // Figures go with the opaque items whatever their tint, so they are drawn without
        // blending.
        if (frustum_.Sees(it.bounds)) opaque_.push_back(index);
    }
}

// Uploads a model once and finds it again by its shared pointer, so figures of the same model
// share buffers and differ in their joint rows. The reference points into skinnedMeshes_, so use
// it before the next call, which may add to that list.
const WorldRenderer::SkinnedMesh& WorldRenderer::UploadSkinned(
    const std::shared_ptr<const Model>& shared) {
    for (const SkinnedMesh& m : skinnedMeshes_)
        if (m.model == shared) return m;
    const Model& model = *shared;
    SkinnedMesh mesh;
    mesh.model = shared;  // held while its buffers live, so no other model takes its address
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(model.vertices().size() * sizeof(Model::Vertex)),
                 model.vertices().data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(model.indices().size() * sizeof(uint32_t)),
                 model.indices().data(), GL_STATIC_DRAW);
    GpuMemory::SetBuffer(mesh.vbo,
                         static_cast<int64_t>(model.vertices().size() * sizeof(Model::Vertex)));
    GpuMemory::SetBuffer(mesh.ibo, static_cast<int64_t>(model.indices().size() * sizeof(uint32_t)));
    const GLsizei stride = sizeof(Model::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Model::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Model::Vertex, normal)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Model::Vertex, color)));
    glEnableVertexAttribArray(5);
    // The integer form of the call: the shader gets the joint numbers as they are and can index
    // with them, where the plain form would turn them into floats. As bytes they reach 255 at
    // most.
    glVertexAttribIPointer(5, 4, GL_UNSIGNED_BYTE, stride,
                           reinterpret_cast<void*>(offsetof(Model::Vertex, joints)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Model::Vertex, weights)));
    // No texture coordinates or baked glow: those inputs read as constants.
    glDisableVertexAttribArray(2);
    glDisableVertexAttribArray(4);
    glBindVertexArray(0);
    skinnedMeshes_.push_back(std::move(mesh));
    return skinnedMeshes_.back();
}

// Joins the visible opaque shapes that share a texture and surface map into one mesh per group, so
// a group is one draw. Figures and groups of one stay in opaque_. Since it sees just what is in
// view, a crate leaving the picture changes its group and has the group rebuilt without it.
void WorldRenderer::MergeOpaque() {
    std::map<std::pair<std::string, std::string>, std::vector<int>> groups;
    std::vector<int> rest;
    for (int k : opaque_) {
        const Item& it = items_[static_cast<size_t>(k)];
        if (it.kind == MeshKind::Primitive)
            groups[{it.material->texture, it.material->surfaceMap}].push_back(k);
        else
            rest.push_back(k);
    }
    for (auto& [key, members] : groups) {
        // A lone mesh is cheaper drawn from its unit shape than copied and uploaded again whenever
        // it moves.
        if (members.size() < 2) {
            rest.push_back(members.front());
            continue;
        }
        // In a fixed order (not by depth, which changes as the camera moves), so that a
        // group that did not change is not built again.
        std::sort(members.begin(), members.end());
        // Covers what MeshBuilder::Append is given for each member, apart from the textures, which
        // are the key. A new material value that gets baked into the vertices must be added here,
        // or a change to it would not show until something else changed.
        Hash h;
        for (int k : members) {
            const Item& it = items_[static_cast<size_t>(k)];
            const Material& m = *it.material;
            h.Add(&it.mesh, sizeof it.mesh);
            h.Add(&it.model[0][0], sizeof it.model);
            h.Add(&m.color, sizeof m.color);
            h.Add(&m.emissive, sizeof m.emissive);
            h.Add(&m.tiling, sizeof m.tiling);
            h.Add(&m.roughness, sizeof m.roughness);
            h.Add(&m.metallic, sizeof m.metallic);
        }
        // The entry outlives the frame, so an unchanged group finds its mesh again. mergedDraw_
        // keeps a pointer to it until Submit, so entries must not be dropped in between.
        Merged& merged = merged_[key];
        // The second test catches a new entry, and one that was built but has not been uploaded
        // yet.
        if (merged.signature != h.h || !merged.batch.mesh.vao) {
            merged.signature = h.h;
            merged.batch.texture = key.first;
            merged.batch.surfaceMap = key.second;
            merged.data = {};
            merged.batch.bounds = Bounds::Empty();
            for (int k : members) {
                const Item& it = items_[static_cast<size_t>(k)];
                MeshBuilder::Append(merged.data, UnitShapes()[static_cast<size_t>(it.mesh)],
                                    it.model, *it.material);
                merged.batch.bounds.Grow(it.bounds.min);
                merged.batch.bounds.Grow(it.bounds.max);
            }
            // Submit uploads the data, so the merge itself needs no GL.
            merged.pending = true;
        }
        // Counted here by member, because DrawItem adds nothing to this count for a merged mesh.
        stats_.meshes += static_cast<int>(members.size());
        mergedDraw_.push_back(&merged);
    }
    // What is left (figures, a texture's only mesh) nearest first, as before.
    std::sort(rest.begin(), rest.end(), [&](int a, int b) {
        return items_[static_cast<size_t>(a)].depth < items_[static_cast<size_t>(b)].depth;
    });
    opaque_ = std::move(rest);
}

// Draws movable casters into the shadow map that is bound, with depth_ already in use. The shapes
// are transformed on the CPU and joined into one draw; figures go through DrawList with their own
// program. Ten crates and one figure make two draws where there would have been eleven.
void WorldRenderer::DrawDepth(const std::vector<int>& items, const Mat4& viewProj) {
    depthPositions_.clear();
    std::vector<int> apart;
    int merged = 0;
    for (int k : items) {
        const Item& it = items_[static_cast<size_t>(k)];
        if (it.kind != MeshKind::Primitive) {
            apart.push_back(k);
            continue;
        }
        const MeshData& m = UnitShapes()[static_cast<size_t>(it.mesh)];
        for (uint32_t i : m.indices)
            depthPositions_.push_back(Vec3(it.model * Vec4(m.vertices[i].position, 1)));
        ++merged;
    }
    // For a single shape the upload would cost more than it saves, so the whole list, figures
    // included, is drawn the plain way.
    if (merged == 1) {
        DrawList(items, Pass::Depth, nullptr, viewProj);
        return;
    }
    if (merged > 1) {
        // One mesh serves every such call, so it is refilled each time and must be drawn before
        // the next call overwrites it.
        UploadPositions(depthMerged_, depthPositions_);
        // The corners are already in world space, so the view and projection alone are enough.
        glUniformMatrix4fv(depthMatrix_, 1, GL_FALSE, &viewProj[0][0]);
        glBindVertexArray(depthMerged_.vao);
        glDrawElements(GL_TRIANGLES, depthMerged_.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        ++stats_.shadowDrawCalls;
        stats_.triangles += depthMerged_.indexCount / 3;
    }
    DrawList(apart, Pass::Depth, nullptr, viewProj);
}

void WorldRenderer::PrepareShadows(const QualityLevel& q) {
    // The flashlight: the nearest spot light that casts shadows, every frame (it moves with
    // the player's head).
    spot_.items.clear();
    spot_.chunks.clear();
    // Zero means no map, either because the quality level has none or because an earlier attempt
    // to create one failed.
    spotShadowSize_ = spotMapBroken_ ? 0 : q.spotShadowSize;
    if (spotShadowSize_ > 0) {
        // The lights are sorted nearest first, so the first match is the nearest, and the loop
        // stops there.
        for (size_t i = 0; i < lights_.size(); ++i) {
            const Light* l = lights_[i].light;
            if (l->type != Light::Type::Spot || !l->shadows) continue;
            const Vec3 p(lights_[i].posRange);
            const Vec3 f(lights_[i].dirCos);
            // Looking almost straight up or down, the usual up vector would be nearly parallel to
            // the view direction and lookAt would have no sideways axis to work with. Past 0.99,
            // about 8 degrees from the vertical, the x axis takes its place.
            const Vec3 up = std::abs(f.y) > 0.99f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
            // A little wider than the cone, so the filter never reads past the map's edge.
            const float fov = std::min(glm::radians(std::clamp(l->spotAngle, 1.0f, 170.0f)) * 1.1f,
                                       glm::radians(170.0f));
            // A cone of 60 degrees gets a map of 66, and one of 160, which would need 176, is held
            // at 170. The far plane is the light's range, so the map's depth is spent on what the
            // light can reach.
            spot_.viewProj = glm::perspective(fov, 1.0f, kSpotNear, lights_[i].posRange.w) *
                             glm::lookAt(p, p + f, up);
            // A texel's share of the map's width, for stepping between filter taps. The offset
            // after it is its size in the world: at 90 degrees the map spans 2 units at a distance
            // of 1, so with 1024 texels it is 2 / 1024, about 0.002, or 1 cm at 5 metres.
            spot_.texel = 1.0f / static_cast<float>(q.spotShadowSize);
            // One texel's width in metres per metre from the light.
            spot_.offset = 2 * std::tan(fov / 2) / static_cast<float>(q.spotShadowSize);
            spot_.light = static_cast<int>(i);
            const Frustum sees(spot_.viewProj);
            const GameObject& owner = l->gameObject();
            for (size_t k = 0; k < items_.size(); ++k) {
                const Item& it = items_[k];
                // castsShadow has to be tested first, since a glass batch has no owner to ask.
                // What hangs below the light's own object is left out, so the torch does not shade
                // its own beam.
                if (it.castsShadow && !it.owner->transform().IsChildOf(owner.transform()) &&
                    sees.Sees(it.bounds))
                    spot_.items.push_back(static_cast<int>(k));
            }
            for (size_t c = 0; c < casters_.size(); ++c)
                if (sees.Sees(casters_[c].bounds)) spot_.chunks.push_back(static_cast<int>(c));
            break;
        }
    }
    if (spot_.light >= 0) ++stats_.shadowMaps;
    PlanCubes(q);
}

// The bulbs' cube maps: the nearest bulbs keep a slot each; a slot's map is drawn again only
// when its bulb is new to it or something within the bulb's reach moved (a door, the ghost
// girl), and no more of them a frame than the quality level allows.
void WorldRenderer::PlanCubes(const QualityLevel& q) {
    // Never more than there are slots, so each wanted light below can get one.
    const int wanted =
        cubeMapsBroken_ ? 0 : std::clamp(q.bulbShadows, 0, static_cast<int>(cubes_.size()));
    std::vector<int> want;
    for (size_t i = 0; i < lights_.size() && static_cast<int>(want.size()) < wanted; ++i) {
        const Light* l = lights_[i].light;
        if (l->type == Light::Type::Point && l->shadows) want.push_back(static_cast<int>(i));
    }
    // Lights that hold a slot keep it; the others take a free one or one whose light is gone.
    std::array<bool, 2> kept{};
    std::vector<int> homeless;
    for (int i : want) {
        // Matched by id, because a light's index in lights_ changes as the camera moves and the
        // order shifts.
        const uint64_t id = lights_[static_cast<size_t>(i)].light->id();
        bool found = false;
        for (size_t s = 0; s < cubes_.size(); ++s)
            if (cubes_[s].lightId == id && !kept[s]) {
                kept[s] = true;
                cubes_[s].light = i;
                found = true;
                break;
            }
        if (!found) homeless.push_back(i);
    }
    // The first slot not kept is taken over. Its map shows another bulb's surroundings, so it is
    // marked as holding nothing and its caster mesh is to be cut anew.
    for (int i : homeless)
        for (size_t s = 0; s < cubes_.size(); ++s)
            if (!kept[s]) {
                kept[s] = true;
                CubeSlot& slot = cubes_[s];
                slot.lightId = lights_[static_cast<size_t>(i)].light->id();
                slot.light = i;
                slot.valid = false;
                slot.rebuildMesh = true;
                break;
            }

    std::vector<CubeSlot*> due;
    for (CubeSlot& slot : cubes_) {
        if (slot.light < 0) continue;
        const LightData& ld = lights_[static_cast<size_t>(slot.light)];
        const Vec3 p(ld.posRange);
        const float range = ld.posRange.w;
        // A bulb that moved or changed its reach touches other static pieces, so its caster mesh
        // is out of date. Its place and range are in the signatures too, so the faces fall due by
        // themselves.
        if (p != slot.position || range != slot.range) {
            slot.position = p;
            slot.range = range;
            slot.rebuildMesh = true;
        }
        // Each face keeps a signature of what it sees (the bulb's place and reach, the
        // static set, the single meshes in it and where they stand): only the faces whose
        // signature changed are drawn again.
        const Mat4 proj = glm::perspective(glm::radians(90.0f), 1.0f, kCubeNear, range);
        const Transform& lt = ld.light->transform();
        std::array<Hash, 6> hash;
        std::array<Frustum, 6> face;
        for (size_t f = 0; f < 6; ++f) {
            // Six views of 90 degrees meet edge to edge around the bulb. Each face gets its own
            // frustum, so a moving door has just the faces that see it drawn again.
            slot.faceViewProj[f] = proj * glm::lookAt(p, p + kFaceDir[f], kFaceUp[f]);
            face[f] = Frustum(slot.faceViewProj[f]);
            slot.faceItems[f].clear();
            hash[f].Add(&p, sizeof p);
            hash[f].Add(&range, sizeof range);
            hash[f].Add(&staticVersion_, sizeof staticVersion_);
        }
        for (size_t k = 0; k < items_.size(); ++k) {
            const Item& it = items_[k];
            // As with the spot light, castsShadow comes first to keep the missing owner of a glass
            // batch from being used. The reach test spares the six frustum tests for what is far
            // away.
            if (!it.castsShadow || !it.bounds.Touches(p, range) ||
                it.owner->transform().IsChildOf(lt))
                continue;
            for (size_t f = 0; f < 6; ++f) {
                if (!face[f].Sees(it.bounds)) continue;
                // An item across an edge goes into more than one face. Since what is hashed is the
                // list of items seen, one leaving the face changes the signature just as one
                // arriving or moving does.
                slot.faceItems[f].push_back(static_cast<int>(k));
                hash[f].Add(&it.kind, sizeof it.kind);
                hash[f].Add(&it.mesh, sizeof it.mesh);
                hash[f].Add(&it.model[0][0], sizeof it.model);
                hash[f].Add(&it.pose, sizeof it.pose);
            }
        }
        bool any = false;
        for (size_t f = 0; f < 6; ++f) {
            // The new signature is stored before the face is drawn. If the budget then puts the
            // slot off, the loop further down has to clear it again, or the change would be
            // missed.
            slot.faceDue[f] = !slot.valid || hash[f].h != slot.faceSignature[f];
            slot.faceSignature[f] = hash[f].h;
            any = any || slot.faceDue[f];
        }
        if (any) {
            slot.render = true;  // for now; the budget below may put it off
            due.push_back(&slot);
        }
    }
    // A map that holds nothing yet comes first, then the nearer bulb.
    std::stable_sort(due.begin(), due.end(), [](const CubeSlot* a, const CubeSlot* b) {
        // A bulb without a map casts no shadow at all, while one with an old map merely shows it a
        // little late. With an equal claim the lower index wins, which is the nearer light.
        if (a->valid != b->valid) return !a->valid;
        return a->light < b->light;
    });
    for (size_t i = 0; i < due.size(); ++i) {
        // At least one map a frame is drawn even if the quality level says 0, so a waiting bulb
        // gets its turn. With a budget of 1 and both slots due, the second waits.
        if (static_cast<int>(i) < std::max(1, q.shadowUpdates)) continue;
        // Put off: drawn again next frame (its signatures forgotten so it stays due).
        due[i]->render = false;
        for (size_t f = 0; f < 6; ++f)
            if (due[i]->faceDue[f]) due[i]->faceSignature[f] = 0;
    }
    for (CubeSlot& slot : cubes_) {
        if (slot.render) {
            ++stats_.shadowMaps;
            // Cut just for a slot that is drawn this frame. The flag stays set until RenderCube
            // uploads the mesh, so a slot that was put off has it cut when its turn comes.
            if (slot.rebuildMesh) {
                // The static geometry within the bulb's reach, so a face is one draw.
                slot.casterData.clear();
                for (const Piece& piece : pieces_) {
                    if (!piece.bounds.Touches(slot.position, slot.range)) continue;
                    const MeshData& m = UnitShapes()[static_cast<size_t>(piece.shape)];
                    for (uint32_t i : m.indices)
                        slot.casterData.push_back(
                            Vec3(piece.model * Vec4(m.vertices[i].position, 1)));
                }
            }
        }
        // A slot that holds no map for its light draws that light unshadowed this frame.
        if (slot.light >= 0 && !slot.valid && !slot.render) slot.light = -1;
    }
    // The shader's shadow code is compiled in only if some slot ends up with a usable light, so
    // this has to follow the loop that takes lights away.
    bool any = false;
    for (const CubeSlot& slot : cubes_) any = any || slot.light >= 0;
    if (spot_.light >= 0) features_ |= kSpotShadow;
    if (any) features_ |= kCubeShadows;
}

// Makes the map at the wanted size, or keeps the present one. False means the driver cannot draw
// into such a map, and Submit then gives up on it for good.
bool WorldRenderer::EnsureSpotMap(int size) {
    if (spotMap_ && spotSize_ == size) return true;
    if (!spotFbo_) glGenFramebuffers(1, &spotFbo_);
    if (!spotMap_) glGenTextures(1, &spotMap_);
    glBindTexture(GL_TEXTURE_2D, spotMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    GpuMemory::SetTexture(spotMap_, GpuMemory::ImageBytes(size, size, 4));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns how far the texel passes the depth test instead of the
    // depth itself, and linear filtering then blends those results. The shader has to use a shadow
    // sampler for it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, spotFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, spotMap_, 0);
    // The framebuffer has depth alone, so colour reading and writing are switched off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (!FramebufferCheck::Complete("the flashlight's shadow map")) {
        GpuMemory::DeleteTextures(1, &spotMap_);
        spotSize_ = 0;
        return false;
    }
    spotSize_ = size;
    return true;
}

// Like EnsureSpotMap, for a bulb's six faces. New storage is marked as holding no map, which makes
// RenderCube draw all six faces even if fewer were planned.
bool WorldRenderer::EnsureCube(CubeSlot& slot, int size) {
    if (slot.texture && slot.size == size) return true;
    // Both slots share this framebuffer; RenderCube attaches the face it is about to draw.
    if (!cubeFbo_) {
        glGenFramebuffers(1, &cubeFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, cubeFbo_);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    if (!slot.texture) glGenTextures(1, &slot.texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, slot.texture);
    for (int f = 0; f < 6; ++f)
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0,
                     GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
    GpuMemory::SetTexture(slot.texture, GpuMemory::ImageBytes(size, size, 4, false, 6));
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // One face attached shows whether this kind of map can be drawn into.
    glBindFramebuffer(GL_FRAMEBUFFER, cubeFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X,
                           slot.texture, 0);
    if (!FramebufferCheck::Complete("a lamp's shadow map")) {
        GpuMemory::DeleteTextures(1, &slot.texture);
        slot.size = 0;
        return false;
    }
    slot.size = size;
    slot.valid = false;
    return true;
}

// Draws one item with the program that is already in use: depth_ or depthSkinned_ for the depth
// pass, the scene's lit programs otherwise. textures is needed in the scene pass alone, so the
// shadow passes hand in null.
void WorldRenderer::DrawItem(const Item& item, Pass pass, TextureCache* textures,
                             const Mat4& viewProj) {
    const Mesh* mesh = nullptr;
    // The kind decides which array item.mesh indexes. Static, single and figure draws add to their
    // counts here, merged ones were counted in MergeOpaque, and the casters are not counted as
    // meshes.
    switch (item.kind) {
        case MeshKind::Primitive:
            mesh = &shapes_[static_cast<size_t>(item.mesh)];
            ++stats_.meshes;
            break;
        case MeshKind::Static:
            mesh = &batches_[static_cast<size_t>(item.mesh)].mesh;
            ++stats_.staticBatches;
            break;
        case MeshKind::Merged:
            mesh = &mergedDraw_[static_cast<size_t>(item.mesh)]->batch.mesh;
            break;
        case MeshKind::Caster:
            mesh = &casters_[static_cast<size_t>(item.mesh)].mesh;
            break;
        case MeshKind::LightCaster:
            mesh = &cubes_[static_cast<size_t>(item.mesh)].casterMesh;
            break;
        case MeshKind::Skinned: {
            // Under the skinned program DrawList put in use: one draw of the whole figure
            // into a shadow map, one per material in the scene.
            const SkinnedDraw& d = skinnedDraws_[static_cast<size_t>(item.mesh)];
            const SkinnedMesh& m = UploadSkinned(d.model);
            glBindVertexArray(m.vao);
            const auto rows = static_cast<GLsizei>(d.jointRows.size());
            if (pass == Pass::Depth) {
                // A vector array of three rows per joint. The rows already carry the figure into
                // the world, so no model matrix is set in either pass.
                glUniform4fv(depthSkinnedJoints_, rows, &d.jointRows[0][0]);
                glUniformMatrix4fv(depthSkinnedMatrix_, 1, GL_FALSE, &viewProj[0][0]);
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.model->indices().size()),
                               GL_UNSIGNED_INT, nullptr);
                ++stats_.drawCalls;
                ++stats_.shadowDrawCalls;
                stats_.triangles += static_cast<int>(d.model->triangleCount());
                return;
            }
            const LitProgram& lp = *skinnedScene_;
            glUniform4fv(lp.joints, rows, &d.jointRows[0][0]);
            // Both units are bound again, as they still hold the textures of whatever was drawn
            // before.
            glActiveTexture(GL_TEXTURE0 + kUnitSurface);
            glBindTexture(GL_TEXTURE_2D, textures->GetSurface("", ""));
            glActiveTexture(GL_TEXTURE0 + kUnitAlbedo);
            glBindTexture(GL_TEXTURE_2D, textures->white());
            // The vertex array has these two inputs switched off, so the shader reads the current
            // constant values. Those belong to the context rather than the vertex array, so they
            // are set for each figure.
            glVertexAttrib2f(2, 0, 0);
            glVertexAttrib3f(4, 0, 0, 0);
            const auto& prims = d.model->primitives();
            for (size_t i = 0; i < prims.size(); ++i) {
                const Model::Primitive& p = prims[i];
                const Color& c = p.material.color;
                glUniform4f(lp.color, c.r * d.tint.r, c.g * d.tint.g, c.b * d.tint.b,
                            c.a * d.tint.a);
                glUniform3f(lp.emissive, d.emissive[i].r, d.emissive[i].g, d.emissive[i].b);
                glUniform2f(lp.material, p.material.roughness, p.material.metallic);
                // Culling is lifted for this primitive alone and put back after the draw, since
                // the next items count on it.
                if (p.doubleSided) glDisable(GL_CULL_FACE);
                // GL wants the start as a byte offset into the index buffer: with four bytes an
                // index, firstIndex 300 starts at byte 1200.
                glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(p.indexCount), GL_UNSIGNED_INT,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(p.firstIndex) * 4));
                if (p.doubleSided) glEnable(GL_CULL_FACE);
                ++stats_.drawCalls;
                stats_.triangles += static_cast<int>(p.indexCount / 3);
            }
            ++stats_.skinned;
            return;
        }
    }
    // Skips a mesh not uploaded or empty, such as the caster mesh of a bulb with no static
    // geometry in reach.
    if (!mesh->vao || mesh->indexCount == 0) return;
    if (pass == Pass::Depth) {
        // The caster kinds are already in world space and come with the item's default matrix,
        // which therefore has to be the identity.
        const Mat4 m = viewProj * item.model;
        glUniformMatrix4fv(depthMatrix_, 1, GL_FALSE, &m[0][0]);
    } else {
        const LitProgram& lp = *scene_;
        // The vertices already hold place, colour, tiling and glow, so the uniforms are set to
        // values that change nothing: ones to multiply by, zero to add. They must be set, as the
        // last single mesh left its own.
        if (item.kind == MeshKind::Static || item.kind == MeshKind::Merged) {
            const Batch& b = item.kind == MeshKind::Static
                                 ? batches_[static_cast<size_t>(item.mesh)]
                                 : mergedDraw_[static_cast<size_t>(item.mesh)]->batch;
            const Mat4 identity(1);
            const glm::mat3 identity3(1);
            glUniformMatrix4fv(lp.model, 1, GL_FALSE, &identity[0][0]);
            glUniformMatrix3fv(lp.normalMat, 1, GL_FALSE, &identity3[0][0]);
            glUniform4f(lp.color, 1, 1, 1, 1);
            glUniform3f(lp.emissive, 0, 0, 0);
            glUniform2f(lp.tiling, 1, 1);
            glUniform2f(lp.material, 1, 1);
            glActiveTexture(GL_TEXTURE0 + kUnitSurface);
            glBindTexture(GL_TEXTURE_2D, textures->GetSurface(b.texture, b.surfaceMap));
            glActiveTexture(GL_TEXTURE0 + kUnitAlbedo);
            glBindTexture(GL_TEXTURE_2D, textures->Get(b.texture));
        } else {
            const Material& mat = *item.material;
            // Normals need the inverse transpose to stay square to a surface that is scaled
            // unevenly: a scale of (2, 1, 1) stretches positions along x but multiplies the
            // normal's x by 0.5.
            const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix4fv(lp.model, 1, GL_FALSE, &item.model[0][0]);
            glUniformMatrix3fv(lp.normalMat, 1, GL_FALSE, &normalMat[0][0]);
            glUniform4f(lp.color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
            glUniform3f(lp.emissive, mat.emissive.r, mat.emissive.g, mat.emissive.b);
            glUniform2f(lp.tiling, mat.tiling.x, mat.tiling.y);
            glUniform2f(lp.material, mat.roughness, mat.metallic);
            // The surface map first and the albedo last, which leaves unit 0 active after the
            // draw.
            glActiveTexture(GL_TEXTURE0 + kUnitSurface);
            glBindTexture(GL_TEXTURE_2D, textures->GetSurface(mat.texture, mat.surfaceMap));
            glActiveTexture(GL_TEXTURE0 + kUnitAlbedo);
            glBindTexture(GL_TEXTURE_2D, textures->Get(mat.texture));
        }
    }
    glBindVertexArray(mesh->vao);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    if (pass == Pass::Depth) ++stats_.shadowDrawCalls;
    stats_.triangles += mesh->indexCount / 3;
}

// Draws the items in two rounds, the figures second, so the program changes at most twice however
// the two are mixed. Within each round the list's order is kept.
void WorldRenderer::DrawList(const std::vector<int>& items, Pass pass, TextureCache* textures,
                             const Mat4& viewProj) {
    bool skinned = false;
    for (int k : items) {
        const Item& it = items_[static_cast<size_t>(k)];
        if (it.kind == MeshKind::Skinned)
            skinned = true;
        else
            DrawItem(it, pass, textures, viewProj);
    }
    if (!skinned) return;
    if (pass == Pass::Depth) {
        depthSkinned_.Use();
    } else {
        // The skinned variant did not build: the figures are left out of the picture, while the
        // rest is drawn. Returning here needs no program change, as none was made.
        if (!skinnedScene_) return;
        skinnedScene_->program.Use();
    }
    for (int k : items) {
        const Item& it = items_[static_cast<size_t>(k)];
        if (it.kind == MeshKind::Skinned) DrawItem(it, pass, textures, viewProj);
    }
    // Callers go straight on with plain meshes, such as RenderCube with its next face, so the
    // plain program is put back.
    if (pass == Pass::Depth)
        depth_.Use();
    else
        scene_->program.Use();
}

void WorldRenderer::RenderSpotShadow() {
    glBindFramebuffer(GL_FRAMEBUFFER, spotFbo_);
    glViewport(0, 0, spotSize_, spotSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    // DrawItem counts meshes in shadow passes as well, so the count is noted here and restored at
    // the end.
    const auto counted = stats_.meshes;
    for (int c : spot_.chunks) {
        Item it;
        it.kind = MeshKind::Caster;
        it.mesh = c;
        DrawItem(it, Pass::Depth, nullptr, spot_.viewProj);
    }
    DrawDepth(spot_.items, spot_.viewProj);
    stats_.meshes = counted;  // the scene's count, not the shadows'
}

void WorldRenderer::RenderCube(CubeSlot& slot) {
    // PlanCubes filled casterData for this slot in the same frame, as it is marked for drawing.
    // Once uploaded, the mesh serves later redraws until the bulb or the static set changes.
    if (slot.rebuildMesh) {
        UploadPositions(slot.casterMesh, slot.casterData);
        slot.casterData.clear();
        slot.rebuildMesh = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, cubeFbo_);
    glViewport(0, 0, slot.size, slot.size);
    const auto counted = stats_.meshes;
    // Worked out from the address, so the slot passed in has to be an element of cubes_ and not a
    // copy.
    const int index = static_cast<int>(&slot - cubes_.data());
    for (size_t f = 0; f < 6; ++f) {
        // A slot with no map yet draws all its faces. Otherwise the untouched faces keep their
        // depth from earlier frames.
        if (slot.valid && !slot.faceDue[f]) continue;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                               static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f),
                               slot.texture, 0);
        // Clears just the face attached above, so it has to come after the attachment.
        glClear(GL_DEPTH_BUFFER_BIT);
        Item it;
        it.kind = MeshKind::LightCaster;
        it.mesh = index;
        DrawItem(it, Pass::Depth, nullptr, slot.faceViewProj[f]);
        DrawDepth(slot.faceItems[f], slot.faceViewProj[f]);
    }
    stats_.meshes = counted;
    slot.valid = true;
}

// Sets what stays the same for the whole frame. Uniforms belong to a program, so Submit calls this
// for the plain and the skinned one in turn, each already in use. The maps and light indices must
// be final, so it runs after the shadow passes.
void WorldRenderer::BindFrame(const LitProgram& lp) {
    glUniformMatrix4fv(lp.viewProj, 1, GL_FALSE, &viewProj_[0][0]);
    glUniform3fv(lp.cameraPos, 1, &cameraPos_[0]);
    const Vec3 ambient = Linear(RenderSettings::ambientLight());
    glUniform3fv(lp.ambient, 1, &ambient[0]);
    glUniform3fv(lp.dirDir, 1, &dirLightDir_[0]);
    glUniform3fv(lp.dirColor, 1, &dirLightColor_[0]);
    const Vec3 fc = Linear(RenderSettings::fogColor());
    // Fog switched off is sent as a density of 0, so it needs no shader variant.
    const Vec4 fog(fc, RenderSettings::fog() ? RenderSettings::fogDensity() : 0.0f);
    glUniform4fv(lp.fog, 1, &fog[0]);
    glUniform3f(lp.look, RenderSettings::exposure(), RenderSettings::displayGamma(),
                RenderSettings::emissiveIntensity());
    glUniform1i(lp.lightCount, static_cast<GLint>(lights_.size()));
    if (!lights_.empty()) {
        std::array<Vec4, kMaxLights> pos{}, col{}, dir{};
        for (size_t i = 0; i < lights_.size(); ++i) {
            pos[i] = lights_[i].posRange;
            col[i] = lights_[i].color;
            dir[i] = lights_[i].dirCos;
        }
        const auto count = static_cast<GLsizei>(lights_.size());
        glUniform4fv(lp.lightPos, count, &pos[0][0]);
        glUniform4fv(lp.lightColor, count, &col[0][0]);
        glUniform4fv(lp.lightDir, count, &dir[0][0]);
    }
    // The index of the light the map belongs to, or -1 for none, so the shader can tell which
    // light to shade.
    glUniform1i(lp.spotLight, spot_.light);
    if (spot_.light >= 0) {
        // Clip space runs from -1 to 1 and textures from 0 to 1, so each axis is halved and then
        // moved by a half: -1 becomes 0, 0 becomes 0.5 and 1 stays 1. The depth axis is mapped
        // too, to match what the map stores.
        const Mat4 toTexture =
            glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f)) * spot_.viewProj;
        glUniformMatrix4fv(lp.spotMatrix, 1, GL_FALSE, &toTexture[0][0]);
        glUniform2f(lp.spotTexel, spot_.texel, spot_.offset);
        glActiveTexture(GL_TEXTURE0 + kUnitSpot);
        glBindTexture(GL_TEXTURE_2D, spotMap_);
    }
    const int cubeLight[2] = {cubes_[0].light, cubes_[1].light};
    glUniform1i(lp.cubeLight0, cubeLight[0]);
    glUniform1i(lp.cubeLight1, cubeLight[1]);
    for (size_t s = 0; s < cubes_.size(); ++s) {
        const CubeSlot& slot = cubes_[s];
        if (slot.light < 0) continue;
        // The near plane and range let the shader turn a distance into the depth the map holds.
        // The third is a texel's width at distance 1, where a 90 degree face spans 2 units: 2 /
        // 512 is about 0.004.
        glUniform3f(s == 0 ? lp.cubeParams0 : lp.cubeParams1, kCubeNear, slot.range,
                    2.0f / static_cast<float>(slot.size));
        glActiveTexture(GL_TEXTURE0 + (s == 0 ? kUnitCube0 : kUnitCube1));
        glBindTexture(GL_TEXTURE_CUBE_MAP, slot.texture);
    }
    glActiveTexture(GL_TEXTURE0);
}

// Carries out what Prepare planned, in the order the data needs: uploads, shadow maps, scene,
// post-processing. It is where a map or a target that cannot be made is found out, so features_
// may still change until the lit program is picked.
void WorldRenderer::Submit(TextureCache& textures) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(originX_, originY_, width_, height_);
    glClearColor(0, 0, 0, 1);
    if (!hasCamera_) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Before the shadow passes, which draw the caster meshes this uploads.
    UploadStatic();

    // Shadow maps: depth only, both sides of every face (thin pieces cast too), pushed back by
    // their slope so lit faces do not shadow themselves.
    if (spot_.light >= 0 || cubes_[0].render || cubes_[1].render) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The depth clears in the shadow passes also obey this mask; with it off they would leave
        // the old depth in place.
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        depth_.Use();
        if (spot_.light >= 0 && !EnsureSpotMap(spotShadowSize_)) {
            // The flashlight lights unshadowed from now on.
            spotMapBroken_ = true;
            spot_.light = -1;
            // Dropping the bit picks a variant without the shadow lookup, so nothing samples a map
            // that does not exist.
            features_ &= ~kSpotShadow;
            --stats_.shadowMaps;
        }
        if (spot_.light >= 0) RenderSpotShadow();
        const QualityLevel& q = QualityLevel::For(Platform::qualityLevel());
        for (CubeSlot& slot : cubes_) {
            if (!slot.render || cubeMapsBroken_) continue;
            if (EnsureCube(slot, q.bulbShadowSize)) {
                RenderCube(slot);
                continue;
            }
            // No lamp casts shadows from now on.
            cubeMapsBroken_ = true;
            for (CubeSlot& other : cubes_) {
                // Slots before the failed one were drawn and stay counted. If the second slot
                // fails after the first was drawn, the count drops by one; if the first fails, by
                // the number planned.
                if (other.render && &other >= &slot) --stats_.shadowMaps;  // not drawn after all
                other.light = -1;
                other.render = false;
                other.valid = false;
            }
            features_ &= ~kCubeShadows;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    PostProcess::Frame frame;
    frame.sceneW = sceneW_;
    frame.sceneH = sceneH_;
    frame.windowW = width_;
    frame.windowH = height_;
    frame.originX = originX_;
    frame.originY = originY_;
    frame.hdr = hdr_;
    frame.bloom = bloom_;
    frame.fxaa = fxaa_;
    frame.msaa = msaa_;
    frame.effects = postEffects_;
    frame.grain = grain_;
    frame.exposure = RenderSettings::exposure();
    frame.gamma = RenderSettings::displayGamma();
    frame.time = static_cast<float>(seconds_);
    // Has to come before the variant is picked: without the HDR target the shader must tone map.
    // The shadow passes left their own framebuffer and viewport bound, so the clear below counts
    // on this call to set the scene's.
    if (!post_->BeginScene(frame)) features_ |= kToneMap;
    stats_.hdr = !(features_ & kToneMap);
    LitProgram* lp = Lit(features_);
    if (!lp) {
        // A variant that will not build: the plainest one, still lit.
        features_ = kToneMap;
        // The shadow and surface bits are gone from features_ too, so the figures' variant below
        // is the plain one as well. If even this fails, nothing is drawn over the clear colour,
        // but post-processing still finishes the frame.
        lp = Lit(features_);
    }
    glClearColor(clear_.r, clear_.g, clear_.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the mirrored view (see Camera::ViewMatrix)
    glDisable(GL_BLEND);

    // DrawItem and DrawList take their uniform locations from scene_ and skinnedScene_, so both
    // are set before the first draw.
    scene_ = lp;
    if (lp) {
        lp->program.Use();
        BindFrame(*lp);
        // Asked for just when a figure exists, so a scene without figures does not compile the
        // variant. It may be null, which DrawList allows for.
        skinnedScene_ = skinnedDraws_.empty() ? nullptr : Lit(features_ | kSkinned);
        if (skinnedScene_) {
            skinnedScene_->program.Use();
            BindFrame(*skinnedScene_);
            // Building or binding the skinned variant left that program in use, and the batches
            // come next.
            lp->program.Use();
        }

        // Static batches (world-space vertices carrying their materials), then single meshes
        // nearest first, then the see-through ones farthest first.
        for (int b : visibleBatches_) {
            Item it;
            it.kind = MeshKind::Static;
            it.mesh = b;
            DrawItem(it, Pass::Scene, &textures, viewProj_);
        }
        for (size_t m = 0; m < mergedDraw_.size(); ++m) {
            Merged& merged = *mergedDraw_[m];
            // A group that did not change since an earlier frame skips this and reuses its
            // buffers. The CPU copy is dropped after the upload, as the next change builds it from
            // scratch.
            if (merged.pending) {
                UploadMesh(merged.batch.mesh, merged.data);
                merged.data = {};
                merged.pending = false;
            }
            Item it;
            it.kind = MeshKind::Merged;
            it.mesh = static_cast<int>(m);
            DrawItem(it, Pass::Scene, &textures, viewProj_);
        }
        DrawList(opaque_, Pass::Scene, &textures, viewProj_);
        if (!transparent_.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Glass is still hidden by what stands before it, but leaves no depth of its own, so
            // one pane does not cut away another drawn later.
            glDepthMask(GL_FALSE);
            DrawList(transparent_, Pass::Scene, &textures, viewProj_);
            // Put back at once, since depth clears and opaque draws would otherwise have no effect
            // on the depth buffer.
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
    }
    // Hands GL on with depth test and culling off and the default winding, so what is drawn next
    // does not inherit the mirrored view's.
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    // Post-processing, which also scales the picture to the window.
    const int post = post_->Finish();
    // Finish returns the number of passes it drew, and each is counted as two triangles.
    stats_.drawCalls += post;
    stats_.triangles += 2 * post;
}

}  // namespace engine
