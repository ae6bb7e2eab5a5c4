#include "engine/render/QualityLevel.h"

#include <algorithm>
#include <array>

#include "engine/platform/Platform.h"

namespace engine {

const QualityLevel& QualityLevel::For(int level) {
    static const std::array<QualityLevel, 6> levels = [] {
        const auto& names = Platform::qualityNames();
        using AA = AntiAliasing;
        std::array<QualityLevel, 6> l;
        for (size_t i = 0; i < l.size(); ++i) l[i].name = names[i];
        // The lowest: half resolution, two lights, no shadows, diffuse light mapped straight
        // to the screen, nothing after.
        l[0].resolutionScale = 0.5f;
        l[0].maxLights = 2;
        l[0].spotShadowSize = 0;
        l[0].bulbShadows = 0;
        l[0].pcfTaps = 1;
        l[0].surfaceMaps = false;
        l[0].specular = false;
        l[0].hdr = false;
        l[0].postEffects = false;
        l[0].filmGrain = false;
        l[0].maxDrawCalls = 80;
        // Low: the flashlight's shadow, hard-edged, still no highlights.
        l[1].resolutionScale = 0.6f;
        l[1].maxLights = 3;
        l[1].spotShadowSize = 512;
        l[1].bulbShadows = 0;
        l[1].pcfTaps = 1;
        l[1].surfaceMaps = false;
        l[1].specular = false;
        l[1].postEffects = false;
        l[1].filmGrain = false;
        l[1].maxDrawCalls = 90;
        // Medium: surfaces take their maps and highlights; soft shadow edges.
        l[2].resolutionScale = 0.75f;
        l[2].maxLights = 4;
        l[2].spotShadowSize = 1024;
        l[2].bulbShadows = 0;
        l[2].filmGrain = false;
        l[2].antiAliasing = AA::Fxaa;
        // High, the default: the nearest bulb casts shadows too.
        l[3].resolutionScale = 0.85f;
        l[3].maxLights = 6;
        l[3].spotShadowSize = 1024;
        l[3].bulbShadows = 1;
        l[3].bulbShadowSize = 256;
        l[3].antiAliasing = AA::Fxaa;
        // Very high: two bulbs, bloom.
        l[4].spotShadowSize = 1024;
        l[4].bulbShadows = 2;
        l[4].bulbShadowSize = 256;
        l[4].bloom = true;
        l[4].antiAliasing = AA::Fxaa;
        l[4].maxDrawCalls = 130;
        // Ultra: larger maps, wider filters, multisampling.
        l[5].spotShadowSize = 2048;
        l[5].bulbShadows = 2;
        l[5].bulbShadowSize = 512;
        l[5].shadowUpdates = 2;
        l[5].pcfTaps = 9;
        l[5].bloom = true;
        l[5].antiAliasing = AA::Msaa;
        l[5].maxDrawCalls = 160;
        return l;
    }();
    return levels[static_cast<size_t>(std::clamp(level, 0, 5))];
}

}  // namespace engine
