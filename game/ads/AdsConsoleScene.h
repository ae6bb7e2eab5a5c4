#pragma once

#include "engine/core/Template.h"

namespace game {

// The ads test console's screen, "AdsConsole": a canvas of buttons driving DemoScript.
engine::TemplateRef AdsConsoleTemplate();

// The console's scene: the ad manager and the console screen. `hollowhouse --ads-console`
// registers it under its own build index and boots into it.
void BuildAdsConsoleScene();
constexpr int kAdsConsoleSceneIndex = 3;

}  // namespace game
