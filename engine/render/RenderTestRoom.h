#pragma once

namespace engine {

// A demo room for looking at the renderer and timing it, registered as the named resource
// "Render Test Room": a 12 x 12 m room of merged static walls, floor, ceiling and furniture
// (every primitive shape), six flickering-friendly point lamps, a camera at eye height
// ("RoomCamera") carrying a flashlight spot ("RoomFlashlight"), and a few loose props that
// are drawn one by one.
class RenderTestRoom {
  public:
    static constexpr const char* kName = "Render Test Room";
    static void Register();
};

}  // namespace engine
