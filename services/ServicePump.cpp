/*
 * Ties the queued timers and loads to the engine's frame updates.
 */
#include "services/ServicePump.h"

#include "services/ServiceClock.h"

namespace services {

void ServicePump::Update() {
    ServiceClock::Pump();
}

}  // namespace services
