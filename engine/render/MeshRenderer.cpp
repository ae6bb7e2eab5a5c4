/*
 * Tracks the living renderers and counts changes to the static ones, so that whoever merges them
 * can compare staticVersion() with the value it last saw.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Instances.h"

namespace engine {

namespace {
uint64_t staticSetVersion = 1;
}  // namespace

MeshRenderer::MeshRenderer() {
    Instances<MeshRenderer>::Add(this);
}
MeshRenderer::~MeshRenderer() {
    Instances<MeshRenderer>::Remove(this);
    if (static_) ++staticSetVersion;
}
const std::vector<MeshRenderer*>& MeshRenderer::all() {
    return Instances<MeshRenderer>::all();
}
uint64_t MeshRenderer::staticVersion() {
    return staticSetVersion;
}

void MeshRenderer::SetStatic(bool isStatic) {
    // Setting the same value again must not bump the version, or it would announce a change where
    // none happened.
    if (static_ == isStatic) return;
    static_ = isStatic;
    ++staticSetVersion;
}
void MeshRenderer::MarkStaticDirty() {
    if (static_) ++staticSetVersion;
}
void MeshRenderer::OnEnable() {
    MarkStaticDirty();
}
void MeshRenderer::OnDisable() {
    MarkStaticDirty();
}

}  // namespace engine
