#pragma once

#include <string>
#include <vector>

#include "engine/core/Template.h"

namespace engine {

// The game's built-in named resource templates ("Loading-Screen", "Dialoug Popup", ...).
// Content registers them at start-up; Load returns null for an unknown name and logs one
// warning naming it.
class Resources {
  public:
    static void Register(TemplateRef t);
    static TemplateRef Load(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace engine
