#pragma once

#include <string>

namespace engine {

// The world's GLSL ES 3.00 sources. The lit program's variants are chosen by defines:
//   SURFACE_MAPS  normal and roughness maps
//   SPECULAR      GGX highlights (else diffuse only)
//   SPOT_SHADOW   the flashlight's shadow map;  CUBE_SHADOWS  the bulbs' cube maps
//   PCF_TAPS      1, 4 or 9 filtered lookups per shadow test
//   TONE_MAP      map to the screen here (a scene target without floating-point colour)
namespace shaders {

const char* LitVertex();
const char* SkinnedLitVertex();  // skinned figures (Model), four joints a vertex
const std::string& LitFragment();
const char* DepthVertex();
const char* SkinnedDepthVertex();
const char* DepthFragment();

const char* QuadVertex();
// Bloom: the first step down keeps only light above the threshold (BRIGHT_PASS).
const char* BloomDown();
const char* BloomUp();
// Exposure, tone curve, gamma, grading and vignette; grain (GRAIN); from a scene already
// mapped (TONE_MAPPED); bloom added (BLOOM); luma in alpha for the anti-aliasing after (LUMA).
const std::string& Composite();
const char* Fxaa();

}  // namespace shaders
}  // namespace engine
