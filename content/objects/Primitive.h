#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"

namespace content {

// A visible piece of a figure, prop or set piece: a primitive with a plain material, a child
// of `parent` at `position` (local) scaled to `scale`, of `color` and glowing `emissive`.
engine::MeshRenderer& Primitive(engine::GameObject& parent, const std::string& name,
                                engine::MeshRenderer::Shape shape, const engine::Vec3& position,
                                const engine::Vec3& scale, engine::Color color,
                                engine::Color emissive = {0, 0, 0, 1});

}  // namespace content
