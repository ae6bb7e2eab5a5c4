#pragma once

namespace game {

// The game's values that live for the whole process rather than in a scene: GameConstants'
// shared values, the subscribers of AdsManager::OnRewardedAdShown, the ads console's count of
// recorded logs. Each launch starts them at their launch values.
void ResetGameStatics();
// Hands ResetGameStatics to engine::ProcessState: every engine's construction and destruction
// runs it. Once per process before the first engine (content::RegisterProcessState); again is
// harmless. A new static of this kind is reset in ResetGameStatics and nowhere else.
void RegisterGameReset();

}  // namespace game
