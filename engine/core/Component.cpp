/*
 * Implements the parts of a component that need its game object or the world, and derives a
 * readable class name for messages.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::name() const {
    return owner_->name();
}

// The flag changes before the world is told. Without a current world or an owner, only the flag is
// stored.
void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!World::HasCurrent() || !owner_) return;
    if (enabled)
        World::Current().EnableComponent(*this);
    else
        World::Current().DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyPending_;
}

std::string Component::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free. If it fails, the mangled name is
    // used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Drop namespaces: messages name the component as the game does.
    const auto pos = name.rfind("::");
    // "engine::Slider" becomes "Slider".
    return pos == std::string::npos ? name : name.substr(pos + 2);
}

}  // namespace engine
