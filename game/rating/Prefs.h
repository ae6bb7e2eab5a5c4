#pragma once

namespace game {

// The rate prompt's preference keys. All of the prompt's state lives under these.
struct Prefs {
    static constexpr const char* SESSION_COUNT =
        "SessionCount";                                       // int, default 0: launches counted
    static constexpr const char* EVENT_COUNT = "EventCount";  // int, default 0: events counted
    static constexpr const char* RATED = "Rated";             // int, default 0: 1 once rated
    static constexpr const char* POSTPONED = "Postponed";     // int, default 0: "later" pending
    // string, default "0": when "later" was chosen, whole seconds of the device's local
    // date-time tick count, as decimal text
    static constexpr const char* POSTPONE_TIME = "PostponeTime";
    static constexpr const char* OPTED_OUT = "OptedOut";      // int, default 0: declined for good
    static constexpr const char* APP_VERSION = "AppVersion";  // string, default "-1": not recorded
};

}  // namespace game
