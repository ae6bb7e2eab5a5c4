#pragma once

namespace content {

// Registers the game's scenes, named resource templates and automation queries. Called once
// per launch, before the engine boots.
void RegisterContent();

}  // namespace content
