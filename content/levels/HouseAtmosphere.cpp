/*
 * Swaps the renderer's global ambient light and fog for this house's values on enable, and puts
 * the saved ones back on disable. Saving has to come before setting, or the house would later
 * restore its own values.
 */
#include "content/levels/HouseAtmosphere.h"

#include "engine/render/RenderSettings.h"

namespace content {

void HouseAtmosphere::OnEnable() {
    using engine::RenderSettings;
    previousFill_ = RenderSettings::ambientLight();
    previousFog_ = RenderSettings::fog();
    previousFogColor_ = RenderSettings::fogColor();
    previousFogDensity_ = RenderSettings::fogDensity();
    RenderSettings::SetAmbientLight(fill);
    RenderSettings::SetFog(fogDensity > 0);
    RenderSettings::SetFogColor(fogColor);
    RenderSettings::SetFogDensity(fogDensity);
    applied_ = true;
}

void HouseAtmosphere::OnDisable() {
    using engine::RenderSettings;
    // Clearing the flag before any restoring makes a second disable in a row do nothing.
    if (!applied_) return;
    applied_ = false;
    // The level that replaces this one may have come first, in the same frame.
    if (RenderSettings::ambientLight() != fill || RenderSettings::fogDensity() != fogDensity)
        return;
    RenderSettings::SetAmbientLight(previousFill_);
    RenderSettings::SetFog(previousFog_);
    RenderSettings::SetFogColor(previousFogColor_);
    RenderSettings::SetFogDensity(previousFogDensity_);
}

}  // namespace content
