#include "engine/render/QualityLevel.h"

#include <algorithm>
#include <array>

#include "engine/platform/Platform.h"

namespace engine {

const QualityLevel& QualityLevel::For(int level) {
    static const std::array<QualityLevel, 6> levels = [] {
        const auto& names = Platform::qualityNames();
        std::array<QualityLevel, 6> l{{
            {names[0], 0.5f, 2, false, false, false},
            {names[1], 0.6f, 3, false, false, false},
            {names[2], 0.75f, 4, true, false, false},
            {names[3], 0.85f, 6, true, false, true},
            {names[4], 1.0f, 8, true, true, true},
            {names[5], 1.0f, 8, true, true, true},
        }};
        return l;
    }();
    return levels[static_cast<size_t>(std::clamp(level, 0, 5))];
}

}  // namespace engine
