#pragma once

namespace content {

// Registers every automation command and query of the game, each with its grammar: the
// engine's, the kit's, the services' and the game's own. Called once per process, before a
// script is read (the script is checked against them).
void RegisterAutomation();

// Registers the game's scenes and named resource templates and applies the launch options.
// Called once per launch, before the engine boots.
void RegisterContent();

}  // namespace content
