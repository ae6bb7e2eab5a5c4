/*
 * Supplies the GLSL ES 3.00 text for the lit, depth, bloom, composite and edge-smoothing passes;
 * nothing here compiles it or calls GL. Sources that open with their own #version line are handed
 * out as they stand, while the pieces without one are joined by the accessors at the end, once,
 * into function-local statics. The order of joining matters, because GLSL needs a function
 * declared before its first call. The two lit vertex stages feed one fragment stage, so a varying
 * changed in one place has to change in all three.
 */
#include "engine/render/WorldShaders.h"

#include "engine/render/ToneCurve.h"

namespace engine::shaders {

namespace {

// Colours arrive as they look on screen; light adds up in linear light.
const char* kDecode = R"(
vec3 Decode(vec3 c) {
    return pow(max(c, vec3(0.0)), vec3(2.2));
}
)";

// The world position is kept in w because both the lighting and gl_Position need it. Normals leave
// unnormalised, as interpolation would shorten them anyway; the fragment stage normalises. The
// vertex colour and surface values multiply the material's and the emissive adds to it, so white,
// (1, 1) and black are the neutral values. Location 5 is a float pair here but joint indices in
// the skinned stage, so the two vertex layouts are not interchangeable.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aEmissive;
layout(location = 5) in vec2 aSurface;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec2 uTiling;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vEmissive;
out vec2 vSurface;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUV = aUV * uTiling;
    vColor = aColor;
    vEmissive = aEmissive;
    vSurface = aSurface;
    gl_Position = uViewProj * w;
}
)";

// Skinned figures share the lit fragment shader: the same varyings, bent by up to four joints
// a vertex. Each joint is the three rows of its model-to-world matrix, so 64 joints fit in the
// 256 uniform vectors OpenGL ES 3.0 promises a vertex shader.
const char* kSkinning = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 5) in uvec4 aJoints;
layout(location = 6) in vec4 aWeights;
uniform vec4 uJoints[192];
void Skin(out vec3 world, out vec3 normal) {
    vec4 r0 = vec4(0.0), r1 = vec4(0.0), r2 = vec4(0.0);
    for (int i = 0; i < 4; ++i) {
        int j = int(aJoints[i]) * 3;
        float w = aWeights[i];
        r0 += uJoints[j] * w;
        r1 += uJoints[j + 1] * w;
        r2 += uJoints[j + 2] * w;
    }
    vec4 p = vec4(aPos, 1.0);
    world = vec3(dot(r0, p), dot(r1, p), dot(r2, p));
    normal = vec3(dot(r0.xyz, aNormal), dot(r1.xyz, aNormal), dot(r2.xyz, aNormal));
}
)";

// Goes behind kSkinning, which already takes locations 0, 1, 5 and 6. With location 5 used for
// joints there is no per-vertex surface value, so vSurface is a constant 1 and uMaterial alone
// sets roughness and metalness. It still has to be written, since the shared fragment stage reads
// it. Texture coordinates pass through without tiling.
const char* kSkinnedLitBody = R"(
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aEmissive;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec3 vEmissive;
out vec2 vSurface;
void main() {
    vec3 world, normal;
    Skin(world, normal);
    vWorld = world;
    vNormal = normal;
    vUV = aUV;
    vColor = aColor;
    vEmissive = aEmissive;
    vSurface = vec2(1.0);
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// Bending the figure with the same Skin function as the lit pass keeps its shadow on the pose that
// is drawn. The normal is computed only because Skin has it as an output.
const char* kSkinnedDepthBody = R"(
uniform mat4 uMatrix;  // the light's view-projection (the joints place the figure)
void main() {
    vec3 world, normal;
    Skin(world, normal);
    gl_Position = uMatrix * vec4(world, 1.0);
}
)";

// The shadow samplers have no default precision in GLSL ES, so without the two lines for them the
// shader would not compile. The light arrays hold 8 entries, the same bound as the loop in main;
// raise both together. The spot and cube light numbers are compared with the loop index, so -1
// matches no light. For the spot map PCF_TAPS 1 and 4 are special cases and other values take nine
// taps; cube maps take four for anything but 1.
const char* kLitFragmentHead = R"(
precision highp float;
precision highp sampler2DShadow;
precision highp samplerCubeShadow;
#ifndef PCF_TAPS
#define PCF_TAPS 1
#endif
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec3 vEmissive;
in vec2 vSurface;
uniform sampler2D uTex;
uniform sampler2D uSurface;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform vec2 uMaterial;  // roughness, metalness (multiplying the vertices')
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uLightCount;
uniform vec4 uLightPosRange[8];
uniform vec4 uLightColor[8];  // linear rgb * intensity; w: 1 for a spot
uniform vec4 uLightDirCos[8];
uniform vec3 uDirLightDir;
uniform vec3 uDirLightColor;
uniform vec4 uFog;  // linear rgb, density
uniform vec3 uLook;  // exposure, gamma, emissive intensity
uniform int uSpotLight;  // the light the spot map belongs to, -1: none
uniform sampler2DShadow uSpotShadow;
uniform mat4 uSpotMatrix;
uniform vec2 uSpotTexel;  // map texel (uv), normal offset per metre from the light
uniform int uCubeLight0;
uniform int uCubeLight1;
uniform samplerCubeShadow uCubeShadow0;
uniform samplerCubeShadow uCubeShadow1;
uniform vec3 uCubeParams0;  // near, far, texel angle (2 / size)
uniform vec3 uCubeParams1;
out vec4 fragColor;
const float PI = 3.14159265;
)";

// Main sums ambient and directional light without shadows, then the point and spot lights, then
// emissive, fog and the optional tone map. Lights that add nothing are skipped before their costly
// shadow lookups. Those lookups are offset along the geometric normal, not the mapped one, so
// bumps in a texture cannot shift the shadow. CubeDepth rebuilds the depth a face's perspective
// projection stores, from the largest axis distance: near gives 0 and far gives 1. SpotShadow
// compares with 0.5 directly, so uSpotMatrix must already map into 0..1; points outside the map
// count as lit.
const char* kLitFragmentBody = R"(
#ifdef SPOT_SHADOW
float SpotShadow(vec3 world, vec3 n, float dist, float nol) {
    // Pushed off the surface by about a texel, more where the light grazes it: no acne,
    // and the shadow stays attached where an object stands.
    vec3 p = world + n * (uSpotTexel.y * dist * (1.0 + 2.0 * (1.0 - nol)));
    vec4 s = uSpotMatrix * vec4(p, 1.0);
    if (s.w <= 0.0) return 1.0;
    vec3 c = s.xyz / s.w;
    if (any(greaterThan(abs(c.xy - 0.5), vec2(0.5)))) return 1.0;
#if PCF_TAPS == 1
    return textureLod(uSpotShadow, c, 0.0);
#elif PCF_TAPS == 4
    vec2 t = vec2(uSpotTexel.x * 0.75);
    return 0.25 * (textureLod(uSpotShadow, vec3(c.xy + vec2(-t.x, -t.y), c.z), 0.0) +
                   textureLod(uSpotShadow, vec3(c.xy + vec2(t.x, -t.y), c.z), 0.0) +
                   textureLod(uSpotShadow, vec3(c.xy + vec2(-t.x, t.y), c.z), 0.0) +
                   textureLod(uSpotShadow, vec3(c.xy + vec2(t.x, t.y), c.z), 0.0));
#else
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += textureLod(uSpotShadow,
                              vec3(c.xy + vec2(float(x), float(y)) * uSpotTexel.x, c.z), 0.0);
    return sum / 9.0;
#endif
}
#endif

#ifdef CUBE_SHADOWS
// Shadow lookups run inside the per-light branches, where screen-space slopes are undefined:
// the level of detail is given, not derived (the maps have one level).
float Tap(samplerCubeShadow map, vec3 d, float ref) {
    return textureGrad(map, vec4(d, ref), vec3(0.0), vec3(0.0));
}
float CubeDepth(vec3 d, vec3 prm) {
    vec3 a = abs(d);
    float z = max(a.x, max(a.y, a.z));
    float n = prm.x, f = prm.y;
    return ((f + n) / (f - n) - (2.0 * f * n) / ((f - n) * z)) * 0.5 + 0.5;
}
float CubeShadow(samplerCubeShadow map, vec3 prm, vec3 lightPos, vec3 world, vec3 n,
                 float nol) {
    float dist = length(world - lightPos);
    vec3 d = world + n * (prm.z * 0.75 * dist * (1.0 + 2.0 * (1.0 - nol))) - lightPos;
    float ref = CubeDepth(d, prm);
#if PCF_TAPS == 1
    return Tap(map, d, ref);
#else
    vec3 side = abs(d.y) < 0.9 * length(d) ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 t = normalize(cross(d, side)) * (length(d) * prm.z * 0.75);
    vec3 b = normalize(cross(d, t)) * length(t);
    return 0.25 * (Tap(map, d + t + b, ref) + Tap(map, d + t - b, ref) +
                   Tap(map, d - t + b, ref) + Tap(map, d - t - b, ref));
#endif
}
#endif

#ifdef SURFACE_MAPS
// The surface's frame from the screen-space slopes of its position and texture coordinates,
// so meshes need no stored tangents.
mat3 SurfaceFrame(vec3 n, vec3 p, vec2 uv) {
    vec3 dp1 = dFdx(p), dp2 = dFdy(p);
    vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
    float det = duv1.x * duv2.y - duv2.x * duv1.y;
    float s = det < 0.0 ? -1.0 : 1.0;
    vec3 t = (dp1 * duv2.y - dp2 * duv1.y) * s;
    vec3 b = (dp2 * duv1.x - dp1 * duv2.x) * s;
    t -= n * dot(n, t);
    b -= n * dot(n, b);
    float lt = length(t), lb = length(b);
    if (lt < 1e-8 || lb < 1e-8) return mat3(vec3(0.0), vec3(0.0), n);
    return mat3(t / lt, b / lb, n);
}
#endif

#ifdef SPECULAR
float DistributionGGX(float noh, float a) {
    float a2 = a * a;
    float d = (noh * a2 - noh) * noh + 1.0;
    return a2 / (PI * d * d);
}
// Height-correlated Smith visibility, with the usual cheap fit.
float Visibility(float nov, float nol, float a) {
    return 0.5 / max(mix(2.0 * nol * nov, nol + nov, a), 1e-4);
}
vec3 Fresnel(float voh, vec3 f0) {
    // (v.h can round past 1 where the light sits at the eye: the flashlight.)
    float f = pow(clamp(1.0 - voh, 0.0, 1.0), 5.0);
    return f0 + (vec3(1.0) - f0) * f;
}
#endif

void main() {
    vec4 base = texture(uTex, vUV) * uColor * vColor;
    vec3 albedo = Decode(base.rgb);
    vec3 geom = normalize(vNormal);
    vec3 n = geom;
    float roughness = uMaterial.x * vSurface.x;
    float metallic = clamp(uMaterial.y * vSurface.y, 0.0, 1.0);
#ifdef SURFACE_MAPS
    vec4 surface = texture(uSurface, vUV);
    n = normalize(SurfaceFrame(geom, vWorld, vUV) * (surface.rgb * 2.0 - 1.0));
    if (dot(n, n) < 0.5) n = geom;
    roughness *= 0.5 + surface.a;
#endif
    roughness = clamp(roughness, 0.04, 1.0);
    vec3 v = normalize(uCameraPos - vWorld);
    float nov = max(dot(n, v), 1e-3);
    vec3 diffuseColor = albedo * (1.0 - metallic);
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    float a = roughness * roughness;

    vec3 color = uAmbient * diffuseColor;
    color += uDirLightColor * diffuseColor * max(dot(n, -uDirLightDir), 0.0);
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
        float nol = dot(n, l);
        if (att <= 0.0 || nol <= 0.0) continue;
        float gnol = max(dot(geom, l), 0.0);
#ifdef SPOT_SHADOW
        if (i == uSpotLight) att *= SpotShadow(vWorld, geom, d, gnol);
#endif
#ifdef CUBE_SHADOWS
        if (i == uCubeLight0)
            att *= CubeShadow(uCubeShadow0, uCubeParams0, uLightPosRange[i].xyz, vWorld, geom, gnol);
        else if (i == uCubeLight1)
            att *= CubeShadow(uCubeShadow1, uCubeParams1, uLightPosRange[i].xyz, vWorld, geom, gnol);
#endif
        vec3 radiance = uLightColor[i].rgb * att;
#ifdef SPECULAR
        vec3 h = normalize(l + v);
        float noh = max(dot(n, h), 0.0);
        float voh = max(dot(v, h), 0.0);
        vec3 f = Fresnel(voh, f0);
        // What the highlight reflects the diffuse part cannot: energy is kept, not made.
        vec3 brdf = (vec3(1.0) - f) * diffuseColor +
                    PI * DistributionGGX(noh, a) * Visibility(nov, nol, a) * f;
        color += radiance * nol * brdf;
#else
        color += radiance * nol * diffuseColor;
#endif
    }
    color += Decode(uEmissive + vEmissive) * uLook.z;
    if (uFog.w > 0.0) {
        float fd = uFog.w * length(uCameraPos - vWorld);
        color = mix(uFog.rgb, color, clamp(exp(-fd * fd), 0.0, 1.0));
    }
#ifdef TONE_MAP
    color = Encode(ToneMap(color * uLook.x), uLook.y);
#endif
    fragColor = vec4(color, base.a);
}
)";

// Needs positions only, so bare position buffers can be drawn with it. For vertices already in
// world space the placement is the identity and uMatrix is just the light's view-projection.
const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uMatrix;  // the light's view-projection times the mesh's placement
void main() {
    gl_Position = uMatrix * vec4(aPos, 1.0);
}
)";

// Empty because the rasteriser writes the depth by itself, yet ES 3.0 still requires a fragment
// stage. Nothing is discarded, so a mesh casts its full shape whatever its texture's alpha.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {
}
)";

// Texture coordinates come from the clip position: (-1, -1) gives (0, 0) and (1, 1) gives (1, 1),
// so the buffer needs positions only.
const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
out vec2 vUV;
void main() {
    vUV = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

// Bloom by a chain of half-size steps (a four-corner tap and the centre on the way down, a
// ring of eight on the way up), cheap enough for a phone at a quarter of the scene's size.
const char* kBloomDown = R"(#version 300 es
precision highp float;
in vec2 vUV;
uniform sampler2D uSrc;
uniform vec2 uTexel;
uniform float uThreshold;
out vec4 fragColor;
vec3 Fetch(vec2 uv) {
    vec3 c = texture(uSrc, uv).rgb;
#ifdef BRIGHT_PASS
    float b = max(c.r, max(c.g, c.b));
    // A soft knee: light fades in over the half threshold below it.
    float knee = clamp(b - uThreshold * 0.5, 0.0, uThreshold);
    float w = max(b - uThreshold, knee * knee / (2.0 * uThreshold + 1e-4));
    c *= w / max(b, 1e-4);
#endif
    return c;
}
void main() {
    vec2 h = uTexel;
    vec3 sum = Fetch(vUV) * 4.0 + Fetch(vUV - h) + Fetch(vUV + h) + Fetch(vUV + vec2(h.x, -h.y)) +
               Fetch(vUV + vec2(-h.x, h.y));
    fragColor = vec4(sum / 8.0, 1.0);
}
)";

// Four taps of weight 1 at two texels and four of weight 2 on the diagonals add up to 12, the
// divisor, so an even area keeps its brightness through each step.
const char* kBloomUp = R"(#version 300 es
precision highp float;
in vec2 vUV;
uniform sampler2D uSrc;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
    vec2 h = uTexel;
    vec3 sum = texture(uSrc, vUV + vec2(-2.0 * h.x, 0.0)).rgb +
               texture(uSrc, vUV + vec2(2.0 * h.x, 0.0)).rgb +
               texture(uSrc, vUV + vec2(0.0, 2.0 * h.y)).rgb +
               texture(uSrc, vUV + vec2(0.0, -2.0 * h.y)).rgb +
               2.0 * (texture(uSrc, vUV + vec2(-h.x, h.y)).rgb +
                      texture(uSrc, vUV + vec2(h.x, h.y)).rgb +
                      texture(uSrc, vUV + vec2(h.x, -h.y)).rgb +
                      texture(uSrc, vUV + vec2(-h.x, -h.y)).rgb);
    fragColor = vec4(sum / 12.0, 1.0);
}
)";

// The offset lies within 0.025 either way, about six steps of an 8-bit channel, and is the same
// for all three channels, so the grain is grey. It can leave 0..1, which is why both users clamp
// after it. Taking fract of the time keeps the hash input small; the pattern repeats every second.
const char* kGrain = R"(
float Hash(vec2 p) {
    p = fract(p * vec2(443.897, 441.423));
    p += dot(p, p.yx + 19.19);
    return fract((p.x + p.y) * p.x);
}
vec3 Grain(vec3 c, vec2 uv, float time) {
    return c + (Hash(uv * 1000.0 + fract(time) * 37.0) - 0.5) * 0.05;
}
)";

// Grading pulls the colours towards a cold, desaturated look with crushed blacks; the
// vignette darkens the edges.
const char* kCompositeBody = R"(
in vec2 vUV;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBloomStrength;
uniform vec3 uLook;  // exposure, gamma, effects (grading and vignette) on
uniform float uTime;
out vec4 fragColor;
void main() {
    vec3 c = texture(uScene, vUV).rgb;
#ifndef TONE_MAPPED
#ifdef BLOOM
    c += texture(uBloom, vUV).rgb * uBloomStrength;
#endif
    c = Encode(ToneMap(c * uLook.x), uLook.y);
#endif
    if (uLook.z > 0.5) {
        float grey = dot(c, vec3(0.299, 0.587, 0.114));
        c = mix(vec3(grey), c, 0.75);
        c *= vec3(0.92, 1.0, 1.06);
        c = max(c - 0.015, 0.0) * 1.06;
        vec2 q = vUV - 0.5;
        c *= 1.0 - smoothstep(0.35, 0.85, length(q * vec2(1.2, 1.0)));
    }
#ifdef GRAIN
    c = Grain(c, vUV, uTime);
#endif
    c = clamp(c, 0.0, 1.0);
#ifdef LUMA
    fragColor = vec4(c, dot(c, vec3(0.299, 0.587, 0.114)));
#else
    fragColor = vec4(c, 1.0);
#endif
}
)";

// Edges found from the luma of the pixel's four corners, smoothed along them.
const char* kFxaaBody = R"(
in vec2 vUV;
uniform sampler2D uSrc;
uniform vec2 uTexel;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec4 m = texture(uSrc, vUV);
    float nw = texture(uSrc, vUV + vec2(-0.5, -0.5) * uTexel).a;
    float ne = texture(uSrc, vUV + vec2(0.5, -0.5) * uTexel).a;
    float sw = texture(uSrc, vUV + vec2(-0.5, 0.5) * uTexel).a;
    float se = texture(uSrc, vUV + vec2(0.5, 0.5) * uTexel).a;
    float lo = min(m.a, min(min(nw, ne), min(sw, se)));
    float hi = max(m.a, max(max(nw, ne), max(sw, se)));
    vec3 c = m.rgb;
    if (hi - lo >= max(0.0312, hi * 0.125)) {
        vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
        float reduce = max((nw + ne + sw + se) * (0.25 / 8.0), 1.0 / 128.0);
        float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
        dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
        vec3 a = 0.5 * (texture(uSrc, vUV + dir * (1.0 / 3.0 - 0.5)).rgb +
                        texture(uSrc, vUV + dir * (2.0 / 3.0 - 0.5)).rgb);
        vec3 b = a * 0.5 + 0.25 * (texture(uSrc, vUV - dir * 0.5).rgb +
                                   texture(uSrc, vUV + dir * 0.5).rgb);
        float lb = dot(b, vec3(0.299, 0.587, 0.114));
        c = (lb < lo || lb > hi) ? a : b;
    }
#ifdef GRAIN
    c = Grain(c, vUV, uTime);
#endif
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

}  // namespace

const char* LitVertex() {
    return kLitVertex;
}

// At half its range a light keeps (1 - 0.25) squared, or 0.5625, of its strength, and at the full
// range nothing. A spot with an outer cosine of 0.8 reaches full strength at mix(0.8, 1, 0.3) =
// 0.86. Diffuse light is not divided by pi, so the highlight is multiplied by PI to keep the two
// in proportion. Fog density times distance of 1 leaves exp(-1), about 37%, of the surface's
// colour.
const std::string& LitFragment() {
    // The head comes first because its precision lines must precede the float code in Decode and
    // the tone curve; the body comes last because it calls both.
    static const std::string s = std::string("#version 300 es\n") + kLitFragmentHead + kDecode +
                                 ToneCurve::Glsl() + kLitFragmentBody;
    return s;
}

const char* SkinnedLitVertex() {
    // The highest joint, 63, reads rows 189 to 191, the end of uJoints. Weights must sum to 1: a
    // sum of 0.5 would pull the vertex halfway to the world's origin.
    static const std::string s = std::string("#version 300 es\n") + kSkinning + kSkinnedLitBody;
    // The pointer stays valid because the static string is never changed after it is built.
    return s.c_str();
}

const char* DepthVertex() {
    return kDepthVertex;
}

const char* SkinnedDepthVertex() {
    static const std::string s = std::string("#version 300 es\n") + kSkinning + kSkinnedDepthBody;
    return s.c_str();
}
const char* DepthFragment() {
    return kDepthFragment;
}
const char* QuadVertex() {
    return kQuadVertex;
}
// With a threshold of 1, the bright pass drops brightness 0.5 and below, keeps an eighth of the
// colour at 1 and half of it at 2. The centre's weight of 4 and the four corners make up the
// divisor 8.
const char* BloomDown() {
    return kBloomDown;
}
const char* BloomUp() {
    return kBloomUp;
}

const std::string& Composite() {
    static const std::string s = std::string("#version 300 es\nprecision highp float;\n") +
                                 ToneCurve::Glsl() + kGrain + kCompositeBody;
    return s;
}

// An edge must differ by an eighth of the brightest luma, and at least 0.0312: for 0.8 that is
// 0.1. Blur runs along the edge, its direction clamped to 8 texels. If the wider average b leaves
// the luma range of the five samples, it has reached across another edge and the narrower a is
// used.
const char* Fxaa() {
    // Luma is read from the source's alpha, so the composite before it needs LUMA; with alpha 1
    // everywhere no edge would be found. GRAIN belongs in the last pass only, or it is added
    // twice.
    static const std::string s =
        std::string("#version 300 es\nprecision highp float;\n") + kGrain + kFxaaBody;
    return s.c_str();
}

}  // namespace engine::shaders
