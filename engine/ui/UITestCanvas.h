#pragma once

namespace engine {

// A demo canvas that shows every widget where its anchors put it, registered as the named
// resource "UI Test Canvas". Four coloured corner markers (red top-left, green top-right,
// blue bottom-left, yellow bottom-right, 120x80 units, 20 units in), a centre button
// "TestButton" that counts its clicks into the label "TestClicks", a disabled button
// "TestDisabledButton" beside it, a label "TestLabel", a slider, a toggle and a dropdown.
// The window's tests and anyone wanting to look at the UI instantiate it.
class UITestCanvas {
  public:
    static constexpr const char* kName = "UI Test Canvas";
    static void Register();
};

}  // namespace engine
