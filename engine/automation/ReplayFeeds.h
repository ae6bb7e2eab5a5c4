#pragma once

namespace engine {

// The automation commands a recording (--record) is replayed with: `input FEED` makes one
// feeding call of engine::Input (or of the application's lifecycle) now, between frames, as
// automation made it; `device FEED` makes it in the next frame, where the frame reads the
// window's events, as a device made it. FEED is one of
//   key NAME press|hold|release      axis NAME V        look DX DY
//   touch down|move|up ID X Y        pad button NAME down|up      pad axis NAME V
//   window W H (window pixels)       screen W H (the screen the UI is laid out on)
//   app background|focus on|off      quit
class ReplayFeeds {
  public:
    static void Register();
};

}  // namespace engine
