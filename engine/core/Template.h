#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// A named builder of an object hierarchy. The builder fills the root it is given: children,
// components, authored settings and the references between them. Instantiate runs it and
// only then wakes the new objects, so every reference is in place before any Awake.
class Template {
  public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::move(builder)) {}
    const std::string& name() const { return name_; }
    void Build(GameObject& root) const { builder_(root); }

  private:
    std::string name_;
    Builder builder_;
};

using TemplateRef = std::shared_ptr<const Template>;

TemplateRef MakeTemplate(std::string name, Template::Builder builder);

// Copies the template. The copy keeps the template's name. Without a placement the builder's
// own local placement is kept; with one, the copy is put at that world position and rotation.
GameObject& Instantiate(const Template& t, Transform* parent = nullptr);
GameObject& Instantiate(const Template& t, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
