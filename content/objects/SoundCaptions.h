#pragma once

namespace content {

// The captions of the sounds that matter: hers (footsteps near, breath, whispers, a scream,
// her taunts) and the house's (doors, the gate). Registered once at start-up.
void DescribeSounds();

}  // namespace content
