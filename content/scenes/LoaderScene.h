#pragma once

namespace content {

// Scene 2: sends a restart or a return home back to the main scene.
void BuildLoaderScene();

}  // namespace content
