#pragma once

namespace content {

// Scene 1: the sound manager, the level registry and the menu shell with its two screens.
void BuildMainScene();

}  // namespace content
