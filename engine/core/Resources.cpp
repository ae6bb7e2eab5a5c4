/*
 * Keeps shared templates in one process-wide map, keyed by the name each template carries itself.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/Check.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::map<std::string, TemplateRef>& Registry() {
    static std::map<std::string, TemplateRef> r;
    return r;
}
}  // namespace

void Resources::Register(TemplateRef t) {
    // A null template is ignored; a second one with the same name replaces the first.
    if (t) Registry()[t->name()] = std::move(t);
}

TemplateRef Resources::Load(const std::string& name) {
    auto it = Registry().find(name);
    HH_CHECK_RETURN(it != Registry().end(), nullptr, "Resources: no template named '" + name + "'");
    return it->second;
}

bool Resources::Has(const std::string& name) {
    return Registry().contains(name);
}

std::vector<std::string> Resources::Names() {
    std::vector<std::string> names;
    // Map order, so the list comes out sorted by name.
    for (const auto& [n, t] : Registry()) names.push_back(n);
    return names;
}

void Resources::Clear() {
    Registry().clear();
}

}  // namespace engine
