#pragma once

namespace services {

// The outside services as a whole.
class Services {
  public:
    // Registers the automation commands that steer the stand-ins:
    //   ads NETWORK KIND STATE   (admob|qubix|facebook|adcolony|all, interstitial|rewarded|
    //                             banner, ready|empty|auto)
    //   ads outcome O            (completed|skipped|failed|closed)
    static void RegisterAutomation();
    // Forgets every stand-in's state (a new launch, a test).
    static void ResetAll();
};

}  // namespace services
