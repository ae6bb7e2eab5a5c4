/*
 * Makes a child object under the parent, places and scales it in the parent's space and gives it a
 * coloured mesh renderer, which is returned so that the caller can change it further.
 */
#include "content/objects/Primitive.h"

namespace content {

engine::MeshRenderer& Primitive(engine::GameObject& parent, const std::string& name,
                                engine::MeshRenderer::Shape shape, const engine::Vec3& position,
                                const engine::Vec3& scale, engine::Color color,
                                engine::Color emissive) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.transform().SetLocalPosition(position);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.shape = shape;
    r.material.color = color;
    r.material.emissive = emissive;
    return r;
}

}  // namespace content
