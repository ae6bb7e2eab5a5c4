#pragma once

#include "engine/core/EventValue.h"
#include "services/AdTypes.h"

namespace services {

// What automation steers in the ad network stand-ins, shared by all four: how each network's
// loads of each kind fill, and how the next shown video ends. Also writes the "ad" events.
class AdControl {
  public:
    static void SetFill(AdNetwork network, AdKind kind, FillMode mode);
    static FillMode fill(AdNetwork network, AdKind kind);

    // Applies to the next full-screen show of any network, then falls back to Completed.
    static void SetNextOutcome(ShowOutcome outcome);
    static ShowOutcome TakeNextOutcome();
    static ShowOutcome peekNextOutcome();

    // Seconds after which a load fills in Auto mode (or reports no fill in Empty mode). Each
    // network has its own, so a waterfall sees them become ready one after the other.
    static double FillDelay(AdNetwork network);

    // {"ev":"ad","network":…,"kind":…,"action":…, extra fields…}
    static void EmitAd(AdNetwork network, AdKind kind, const char* action,
                       engine::EventValue::Fields extra = {});

    static void Reset();
};

}  // namespace services
