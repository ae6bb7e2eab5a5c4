/*
 * Turns templates into live objects: each Instantiate creates a root in the current World, has the
 * template fill it, then parents and places it, all within one construction bracket.
 */
#include "engine/core/Template.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Keeps the construction bracket balanced even when a builder throws.
struct ConstructionScope {
    explicit ConstructionScope(World& w) : world(w) { world.BeginConstruction(); }
    ~ConstructionScope() { world.EndConstruction(); }
    World& world;
};
}  // namespace

TemplateRef MakeTemplate(std::string name, Template::Builder builder) {
    return std::make_shared<const Template>(std::move(name), std::move(builder));
}

GameObject& Instantiate(const Template& t, Transform* parent) {
    World& w = World::Current();
    // Opened before the root exists and closed on return, so parenting is done before
    // EndConstruction runs.
    ConstructionScope scope(w);
    GameObject& root = w.CreateObject(t.name(), nullptr);
    t.Build(root);
    if (parent) root.transform().SetParent(parent, false);
    return root;
}

GameObject& Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
    World& w = World::Current();
    ConstructionScope scope(w);
    GameObject& root = w.CreateObject(t.name(), nullptr);
    t.Build(root);
    if (parent) root.transform().SetParent(parent, false);
    // Placed after SetParent, because SetPosition and SetRotation convert world values through the
    // parent set at that moment.
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    return root;
}

}  // namespace engine
