#pragma once

#include <string>

namespace engine {

// The device's rumble: the open game controllers' motors here, a phone's vibrator on a phone.
// Every request is also an automation event, {"ev":"rumble","cause":…,"strength":…,
// "seconds":…,"devices":N}, so a headless run (no device at all) shows what a player would feel.
class Haptics {
  public:
    // A rumble of `strength` (0..1) for `seconds` (> 0, at most 2) on every device that has
    // one; `cause` names why, for the event. Returns the number of devices that rumbled.
    static int Rumble(float strength, float seconds, const std::string& cause);
};

}  // namespace engine
