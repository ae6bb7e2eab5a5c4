#pragma once

namespace content {

// Scene 0: the long-lived game-state manager and the brand's splash video.
void BuildSplashScene();

}  // namespace content
