#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<MeshRenderer*>& Registry() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
uint64_t staticSetVersion = 1;
}  // namespace

MeshRenderer::MeshRenderer() {
    Registry().push_back(this);
}
MeshRenderer::~MeshRenderer() {
    std::erase(Registry(), this);
    if (static_) ++staticSetVersion;
}
const std::vector<MeshRenderer*>& MeshRenderer::all() {
    return Registry();
}
uint64_t MeshRenderer::staticVersion() {
    return staticSetVersion;
}

void MeshRenderer::SetStatic(bool isStatic) {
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
