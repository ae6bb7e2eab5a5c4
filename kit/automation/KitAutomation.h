#pragma once

namespace kit {

// Registers the kit's automation: the "player" command (goto, walk, look, use, sprint, lean)
// and the "player" query. Call once per launch, beside the engine's own registrations.
//
//   player goto NAME      feet put at the object's position at once
//   player walk NAME      walks there along the navigation mesh through the controller, so
//                         walls and floors hold the body as for a player. The command returns
//                         at once; the walk happens over the following frames (wait, or
//                         "until player walking == false within S"). Exit 2 when there is
//                         no navigation mesh or the object cannot be reached on it.
//   player look NAME      faces the object's position
//   player use [NAME]     uses what the player faces, or the named usable when it is within
//                         reach and not behind a wall; exit 2 with the reason otherwise
//   player sprint on|off  sprint held until changed
//   player lean V         lean held at V (-1 left .. 1 right) until changed
//
// Query "player": {"position":[x,y,z],"hp":H,"invulnerable":B}; with an argument just that
// field: position, hp, invulnerable, x, y, z, and also dead, walking, sprint, lean, yaw and
// pitch (degrees; pitch positive looks down), flashlight (on or off), usable
// (the name of the offered usable, or null).
void RegisterAutomation();

}  // namespace kit
