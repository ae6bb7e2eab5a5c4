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
    // Hands ResetAll to engine::ProcessState: every engine's construction and destruction runs
    // it. Once per process before the first engine (content::RegisterProcessState); again is
    // harmless.
    static void RegisterReset();
};

}  // namespace services
