#include "engine/render/WorldRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/QualityLevel.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr int kMaxLights = 8;

const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aEmissive;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vEmissive;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUV = aUV * uTiling;
    vColor = aColor;
    vEmissive = aEmissive;
    gl_Position = uViewProj * w;
}
)";

// Skinned figures share the lit fragment shader: the same varyings, bent by up to four joints
// a vertex. Each joint is the three rows of its model-to-world matrix, so 64 joints fit in the
// 256 uniform vectors OpenGL ES 3.0 promises a vertex shader.
const char* kSkinnedVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aEmissive;
layout(location = 5) in uvec4 aJoints;
layout(location = 6) in vec4 aWeights;
uniform mat4 uViewProj;
uniform vec4 uJoints[192];
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vEmissive;
void main() {
    vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        int j = int(aJoints[i]) * 3;
        float w = aWeights[i];
        r0 += uJoints[j] * w;
        r1 += uJoints[j + 1] * w;
        r2 += uJoints[j + 2] * w;
    }
    vec4 p = vec4(aPos, 1.0);
    vWorld = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    vNormal = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
    vUV = aUV;
    vColor = aColor;
    vEmissive = aEmissive;
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vEmissive;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uLightCount;
uniform vec4 uLightPosRange[8];
uniform vec4 uLightColor[8];
uniform vec4 uLightDirCos[8];
uniform vec3 uDirLightDir;
uniform vec3 uDirLightColor;
uniform vec4 uFog;
uniform float uSpecular;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUV) * uColor * vColor;
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 light = uAmbient + uDirLightColor * max(dot(n, -uDirLightDir), 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightPosRange[i].xyz - vWorld;
        float d = length(toLight);
        vec3 l = toLight / max(d, 0.0001);
        // Smooth to zero at the range, but broad inside it: pools of light with soft rims.
        float q = d / uLightPosRange[i].w;
        float att = clamp(1.0 - q * q, 0.0, 1.0);
        att *= att;
        if (uLightColor[i].w > 0.5) {
            float c = dot(-l, uLightDirCos[i].xyz);
            float outer = uLightDirCos[i].w;
            att *= smoothstep(outer, mix(outer, 1.0, 0.3), c);
        }
        float diffuse = max(dot(n, l), 0.0);
        float shine = uSpecular * pow(max(dot(n, normalize(l + v)), 0.0), 24.0) * step(0.0, diffuse);
        light += uLightColor[i].rgb * att * (diffuse + shine);
    }
    vec3 color = base.rgb * light + uEmissive + vEmissive;
    if (uFog.w > 0.0) {
        float fd = uFog.w * length(uCameraPos - vWorld);
        color = mix(uFog.rgb, color, clamp(exp(-fd * fd), 0.0, 1.0));
    }
    fragColor = vec4(color, base.a);
}
)";

const char* kPostVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
out vec2 vUV;
void main() {
    vUV = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// Vignette darkens the edges, grading pulls the colours towards a cold, desaturated look with
// crushed blacks, grain moves every frame.
const char* kPostFragment = R"(#version 300 es
precision highp float;
in vec2 vUV;
uniform sampler2D uScene;
uniform float uEffects;
uniform float uGrain;
uniform float uTime;
out vec4 fragColor;
float Hash(vec2 p) {
    p = fract(p * vec2(443.897, 441.423));
    p += dot(p, p.yx + 19.19);
    return fract((p.x + p.y) * p.x);
}
void main() {
    vec3 c = texture(uScene, vUV).rgb;
    if (uEffects > 0.5) {
        float grey = dot(c, vec3(0.299, 0.587, 0.114));
        c = mix(vec3(grey), c, 0.75);
        c *= vec3(0.92, 1.0, 1.06);
        c = max(c - 0.015, 0.0) * 1.06;
        vec2 q = vUV - 0.5;
        c *= 1.0 - smoothstep(0.35, 0.85, length(q * vec2(1.2, 1.0)));
        if (uGrain > 0.5) c += (Hash(vUV * 1000.0 + fract(uTime) * 37.0) - 0.5) * 0.05;
    }
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

void SetVertexLayout() {
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, emissive)));
}

bool Visible(const GameObject& o) {
    return o.activeInHierarchy() && !o.isDestroyPending();
}

}  // namespace

WorldRenderer::WorldRenderer() = default;

WorldRenderer::~WorldRenderer() {
    for (Mesh& m : shapes_) FreeMesh(m);
    for (Batch& b : batches_) FreeMesh(b.mesh);
    for (SkinnedMesh& m : skinnedMeshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colorTex_) glDeleteTextures(1, &colorTex_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    if (quadVao_) glDeleteVertexArrays(1, &quadVao_);
    if (quadVbo_) glDeleteBuffers(1, &quadVbo_);
}

bool WorldRenderer::Init(bool desktopGL, std::string& error) {
    if (!lit_.Build(kLitVertex, kLitFragment, desktopGL, error)) return false;
    if (!post_.Build(kPostVertex, kPostFragment, desktopGL, error)) return false;
    if (!skinned_.Build(kSkinnedVertex, kLitFragment, desktopGL, error)) return false;
    for (int s = 0; s < 5; ++s)
        UploadMesh(shapes_[static_cast<size_t>(s)],
                   MeshBuilder::Build(static_cast<MeshRenderer::Shape>(s)));
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &quadVao_);
    glBindVertexArray(quadVao_);
    glGenBuffers(1, &quadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindVertexArray(0);
    return true;
}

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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    SetVertexLayout();
    glBindVertexArray(0);
    mesh.indexCount = static_cast<int>(data.indices.size());
}

void WorldRenderer::FreeMesh(Mesh& mesh) {
    if (mesh.vao) glDeleteVertexArrays(1, &mesh.vao);
    if (mesh.vbo) glDeleteBuffers(1, &mesh.vbo);
    if (mesh.ibo) glDeleteBuffers(1, &mesh.ibo);
    mesh = {};
}

void WorldRenderer::RebuildStatic() {
    for (Batch& b : batches_) FreeMesh(b.mesh);
    batches_.clear();
    std::array<MeshData, 5> unit;
    for (int s = 0; s < 5; ++s)
        unit[static_cast<size_t>(s)] = MeshBuilder::Build(static_cast<MeshRenderer::Shape>(s));
    std::vector<std::pair<std::string, MeshData>> merged;
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (!r->isStatic() || !r->enabled() || !Visible(r->gameObject()) ||
            r->material.transparent())
            continue;
        auto it = std::find_if(merged.begin(), merged.end(),
                               [&](const auto& m) { return m.first == r->material.texture; });
        if (it == merged.end()) {
            merged.emplace_back(r->material.texture, MeshData{});
            it = merged.end() - 1;
        }
        MeshBuilder::Append(it->second, unit[static_cast<size_t>(r->shape)],
                            r->transform().localToWorld(), r->material);
    }
    for (auto& [texture, data] : merged) {
        Batch b;
        b.texture = texture;
        UploadMesh(b.mesh, data);
        batches_.push_back(std::move(b));
    }
}

void WorldRenderer::EnsureTarget(int width, int height) {
    if (width == targetW_ && height == targetH_ && fbo_) return;
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenTextures(1, &colorTex_);
        glGenRenderbuffers(1, &depthRb_);
    }
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    targetW_ = width;
    targetH_ = height;
}

void WorldRenderer::Prepare(int width, int height, double seconds) {
    stats_ = {};
    width_ = width;
    height_ = height;
    seconds_ = seconds;
    opaque_.clear();
    transparent_.clear();
    skinnedDraws_.clear();
    lights_.clear();
    const QualityLevel& q = QualityLevel::For(Platform::qualityLevel());
    sceneW_ = std::max(1, static_cast<int>(std::lround(width * q.resolutionScale)));
    sceneH_ = std::max(1, static_cast<int>(std::lround(height * q.resolutionScale)));
    postEffects_ = q.postEffects && RenderSettings::postProcessing();
    grain_ = postEffects_ && q.filmGrain;
    specular_ = q.specular;

    Camera* cam = Camera::main();
    hasCamera_ = cam != nullptr;
    if (!cam) return;
    clear_ = cam->clearColor;
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    viewProj_ = cam->ProjectionMatrix(aspect) * cam->ViewMatrix();
    cameraPos_ = cam->transform().position();

    // Dynamic meshes, culled by a bounding sphere against the view volume.
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (r->isStatic() && !r->material.transparent()) continue;
        if (!r->enabled() || !Visible(r->gameObject())) continue;
        const Mat4& m = r->transform().localToWorld();
        const Vec3 center(m[3]);
        const float radius =
            1.2f *
            std::max({glm::length(Vec3(m[0])),
                      glm::length(Vec3(m[1])) * (r->shape == MeshRenderer::Shape::Box ||
                                                         r->shape == MeshRenderer::Shape::Quad ||
                                                         r->shape == MeshRenderer::Shape::Sphere
                                                     ? 1.0f
                                                     : 2.0f),
                      glm::length(Vec3(m[2]))});
        const Vec4 clip = viewProj_ * Vec4(center, 1);
        if (clip.w < -radius) continue;
        const float reach = clip.w + radius * 2.5f;
        if (std::abs(clip.x) > reach || std::abs(clip.y) > reach) continue;
        Draw d{static_cast<int>(r->shape), m, r->material, glm::length(center - cameraPos_)};
        (r->material.transparent() ? transparent_ : opaque_).push_back(std::move(d));
    }
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Draw& a, const Draw& b) { return a.depth > b.depth; });
    PrepareSkinned();

    // Lights: the directional one that shines brightest, and the point and spot lights that
    // reach nearest to the camera, as many as the quality level affords.
    struct Candidate {
        float score;
        LightData data;
    };
    std::vector<Candidate> candidates;
    float bestDirectional = 0;
    dirLightColor_ = Vec3(0);
    for (Light* l : Light::all()) {
        if (!l->isActiveAndEnabled() || l->gameObject().isDestroyPending() || l->intensity <= 0)
            continue;
        const Vec3 color = Rgb(l->color) * l->intensity;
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
        const float range = std::max(0.01f, l->range);
        const float gap = glm::length(p - cameraPos_) - range;
        const bool spot = l->type == Light::Type::Spot;
        const float halfAngle = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
        candidates.push_back(
            {gap,
             {Vec4(p, range), Vec4(color, spot ? 1.0f : 0.0f),
              Vec4(math::Normalized(l->transform().forward()), std::cos(halfAngle))}});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    const size_t n =
        std::min(candidates.size(), static_cast<size_t>(std::clamp(q.maxLights, 1, kMaxLights)));
    for (size_t i = 0; i < n; ++i) lights_.push_back(candidates[i].data);
    stats_.lights = static_cast<int>(lights_.size());
}

void WorldRenderer::BindFrame(const GLProgram& program) const {
    glUniformMatrix4fv(program.Uniform("uViewProj"), 1, GL_FALSE, &viewProj_[0][0]);
    glUniform3fv(program.Uniform("uCameraPos"), 1, &cameraPos_[0]);
    const Vec3 ambient = Rgb(RenderSettings::ambientLight());
    glUniform3fv(program.Uniform("uAmbient"), 1, &ambient[0]);
    glUniform3fv(program.Uniform("uDirLightDir"), 1, &dirLightDir_[0]);
    glUniform3fv(program.Uniform("uDirLightColor"), 1, &dirLightColor_[0]);
    const Color fc = RenderSettings::fogColor();
    const Vec4 fog(fc.r, fc.g, fc.b, RenderSettings::fog() ? RenderSettings::fogDensity() : 0.0f);
    glUniform4fv(program.Uniform("uFog"), 1, &fog[0]);
    glUniform1f(program.Uniform("uSpecular"), specular_ ? 0.25f : 0.0f);
    glUniform1i(program.Uniform("uLightCount"), static_cast<GLint>(lights_.size()));
    glUniform1i(program.Uniform("uTex"), 0);
    if (!lights_.empty()) {
        std::vector<Vec4> pos, col, dir;
        for (const LightData& l : lights_) {
            pos.push_back(l.posRange);
            col.push_back(l.color);
            dir.push_back(l.dirCos);
        }
        const auto count = static_cast<GLsizei>(lights_.size());
        glUniform4fv(program.Uniform("uLightPosRange"), count, &pos[0][0]);
        glUniform4fv(program.Uniform("uLightColor"), count, &col[0][0]);
        glUniform4fv(program.Uniform("uLightDirCos"), count, &dir[0][0]);
    }
}

// --- skinned figures ------------------------------------------------------------------------

void WorldRenderer::PrepareSkinned() {
    std::vector<Mat4> joints;
    for (SkinnedMeshRenderer* r : SkinnedMeshRenderer::all()) {
        if (!r->enabled() || !Visible(r->gameObject())) continue;
        std::shared_ptr<const Model> model = r->LoadedModel();
        if (!model) continue;
        // Culled on the rest pose's sphere, grown for the reach of a lunge or a stride.
        const Mat4& m = r->transform().localToWorld();
        const float scale =
            std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
        const Vec3 centre(m * Vec4(model->boundsCentre(), 1));
        const float radius = model->boundsRadius() * scale * 1.5f;
        const Vec4 clip = viewProj_ * Vec4(centre, 1);
        if (clip.w < -radius) continue;
        const float reach = clip.w + radius * 2.5f;
        if (std::abs(clip.x) > reach || std::abs(clip.y) > reach) continue;

        SkinnedDraw d;
        r->Pose(*model, joints);
        d.jointRows.reserve(joints.size() * 3);
        for (const Mat4& j : joints) {
            const glm::mat4 t = glm::transpose(j);  // rows of the 3x4 part
            d.jointRows.push_back(t[0]);
            d.jointRows.push_back(t[1]);
            d.jointRows.push_back(t[2]);
        }
        for (const Model::Primitive& p : model->primitives())
            d.emissive.push_back(r->EmissiveOf(p));
        d.tint = r->tint;
        d.model = std::move(model);
        skinnedDraws_.push_back(std::move(d));
    }
}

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

void WorldRenderer::DrawSkinned(TextureCache& textures) {
    if (skinnedDraws_.empty()) return;
    skinned_.Use();
    BindFrame(skinned_);
    const GLint uJoints = skinned_.Uniform("uJoints"), uColor = skinned_.Uniform("uColor"),
                uEmissive = skinned_.Uniform("uEmissive");
    glUniform1i(skinned_.Uniform("uTex"), 0);
    glBindTexture(GL_TEXTURE_2D, textures.Get(""));
    glVertexAttrib2f(2, 0, 0);
    glVertexAttrib3f(4, 0, 0, 0);
    for (const SkinnedDraw& d : skinnedDraws_) {
        const SkinnedMesh& mesh = UploadSkinned(d.model);
        glUniform4fv(uJoints, static_cast<GLsizei>(d.jointRows.size()), &d.jointRows[0][0]);
        glBindVertexArray(mesh.vao);
        const auto& prims = d.model->primitives();
        for (size_t i = 0; i < prims.size(); ++i) {
            const Model::Primitive& p = prims[i];
            const Color& c = p.material.color;
            glUniform4f(uColor, c.r * d.tint.r, c.g * d.tint.g, c.b * d.tint.b, c.a * d.tint.a);
            glUniform3f(uEmissive, d.emissive[i].r, d.emissive[i].g, d.emissive[i].b);
            if (p.doubleSided) glDisable(GL_CULL_FACE);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(p.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(p.firstIndex) * 4));
            if (p.doubleSided) glEnable(GL_CULL_FACE);
            ++stats_.drawCalls;
        }
        ++stats_.skinned;
    }
    glBindVertexArray(0);
}

void WorldRenderer::Submit(TextureCache& textures) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(originX_, originY_, width_, height_);
    glClearColor(0, 0, 0, 1);
    if (!hasCamera_) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    if (staticVersion_ != MeshRenderer::staticVersion()) {
        RebuildStatic();
        staticVersion_ = MeshRenderer::staticVersion();
    }
    EnsureTarget(sceneW_, sceneH_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, sceneW_, sceneH_);
    glClearColor(clear_.r, clear_.g, clear_.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the mirrored view (see Camera::ViewMatrix)
    glDisable(GL_BLEND);

    lit_.Use();
    BindFrame(lit_);
    const GLint uModel = lit_.Uniform("uModel"), uNormal = lit_.Uniform("uNormalMat"),
                uColor = lit_.Uniform("uColor"), uEmissive = lit_.Uniform("uEmissive"),
                uTiling = lit_.Uniform("uTiling");
    glActiveTexture(GL_TEXTURE0);

    // Static batches: world-space vertices carrying their materials.
    const Mat4 identity(1);
    const glm::mat3 identity3(1);
    glUniformMatrix4fv(uModel, 1, GL_FALSE, &identity[0][0]);
    glUniformMatrix3fv(uNormal, 1, GL_FALSE, &identity3[0][0]);
    glUniform4f(uColor, 1, 1, 1, 1);
    glUniform3f(uEmissive, 0, 0, 0);
    glUniform2f(uTiling, 1, 1);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, textures.Get(b.texture));
        glBindVertexArray(b.mesh.vao);
        glDrawElements(GL_TRIANGLES, b.mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    stats_.staticBatches = static_cast<int>(batches_.size());

    auto drawOne = [&](const Draw& d) {
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(d.model)));
        glUniformMatrix4fv(uModel, 1, GL_FALSE, &d.model[0][0]);
        glUniformMatrix3fv(uNormal, 1, GL_FALSE, &normalMat[0][0]);
        glUniform4f(uColor, d.material.color.r, d.material.color.g, d.material.color.b,
                    d.material.color.a);
        glUniform3f(uEmissive, d.material.emissive.r, d.material.emissive.g, d.material.emissive.b);
        glUniform2f(uTiling, d.material.tiling.x, d.material.tiling.y);
        glBindTexture(GL_TEXTURE_2D, textures.Get(d.material.texture));
        const Mesh& mesh = shapes_[static_cast<size_t>(d.shape)];
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        ++stats_.meshes;
    };
    for (const Draw& d : opaque_) drawOne(d);
    DrawSkinned(textures);
    lit_.Use();
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Draw& d : transparent_) drawOne(d);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    // Post-processing, which also scales the picture to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(originX_, originY_, width_, height_);
    post_.Use();
    glUniform1i(post_.Uniform("uScene"), 0);
    glUniform1f(post_.Uniform("uEffects"), postEffects_ ? 1.0f : 0.0f);
    glUniform1f(post_.Uniform("uGrain"), grain_ ? 1.0f : 0.0f);
    glUniform1f(post_.Uniform("uTime"), static_cast<float>(seconds_));
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glBindVertexArray(quadVao_);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

}  // namespace engine
