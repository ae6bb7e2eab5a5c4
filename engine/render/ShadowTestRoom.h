#pragma once

namespace engine {

// A small scene for the shadows, registered as the named resource "Shadow Test Room": a floor
// and a lit wall 5 m ahead of a light, a box ("ShadowBox", a single mesh so it can move or
// go) standing in the light's way 2.5 m before the wall, and a camera ("ShadowCamera") off to
// one side, so the box's shadow on the wall shows beside the box. The light is either the
// spot ("ShadowSpot", on) or a bulb at the same place ("ShadowBulb", off), to see the
// flashlight's map and the bulbs' cube maps alike. Small enough for a software GPU.
class ShadowTestRoom {
  public:
    static constexpr const char* kName = "Shadow Test Room";
    static constexpr float kLightZ = -1;  // the light's place: (0, kLightY, kLightZ)
    static constexpr float kLightY = 1.2f;
    static constexpr float kBoxZ = 1.5f;   // the box's centre: (0, kLightY, kBoxZ), 0.6 m a side
    static constexpr float kWallZ = 3.9f;  // the wall's lit face
    static void Register();
};

}  // namespace engine
