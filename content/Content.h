#pragma once

namespace content {

// Hands the resets of the services' and the game's process-wide values to
// engine::ProcessState, so that every engine's construction (and destruction) starts them
// afresh with the engine's own. Once per process, before the first engine; again is harmless.
void RegisterProcessState();

// Registers every automation command and query of the game, each with its grammar: the
// engine's, the kit's, the services' and the game's own. Called once per process, before a
// script is read (the script is checked against them).
void RegisterAutomation();

// Registers the game's scenes and named resource templates and applies the launch options.
// Called once per launch, before the engine boots.
void RegisterContent();

}  // namespace content
