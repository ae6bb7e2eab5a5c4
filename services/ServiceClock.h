#pragma once

#include <cstdint>
#include <functional>

#include "services/AdTypes.h"

namespace services {

// The stand-ins' notion of "later": timers and pending loads, run on the main thread at a pump
// once per frame (ServicePump), so every notification reaches the game between component calls
// and every run with the same inputs delivers them at the same frames.
//
// The clock is the unscaled game clock: an ad shown while the game's time scale is 0 still ends,
// as a real network's player runs whatever the game does with its own time.
class ServiceClock {
  public:
    using TimerId = uint64_t;  // 0 names nothing

    // Runs `fn` at the first pump at least `seconds` (unscaled) from now.
    static TimerId After(double seconds, std::function<void()> fn);
    // A network load of `kind`. At every pump it asks AdControl how the network fills:
    // Ready fills at once; Auto fills once `delaySeconds` have passed; Empty reports no fill
    // after `delaySeconds` (`done(false)`), or, when `retryWhileEmpty`, stays pending until the
    // mode lets it fill (networks that reload by themselves).
    static TimerId StartLoad(AdNetwork network, AdKind kind, double delaySeconds,
                             bool retryWhileEmpty, std::function<void(bool filled)> done);
    static void Cancel(TimerId id);

    // Runs everything that is due, ordered by due time, then start order. An exception thrown
    // by one callback is logged and the rest still run.
    static void Pump();

    static int64_t now();  // unscaled ticks
    static size_t pendingCount();

    // Makes sure the pump object exists in the current world.
    static void EnsurePump();

    static void Reset();
};

}  // namespace services
