#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Image;
class Slider;
}  // namespace engine

namespace game {

// The brightness calibration: a symbol drawn as a surface just above black in a house would
// show at the chosen brightness, which the player raises or lowers until it is barely visible.
// It opens by itself over the main menu at the first launch on a screen (once the loading
// screen has gone; a headless run draws nothing and has nothing to calibrate), and from the
// settings' CALIBRATE. DONE (or Escape) closes it; the brightness is stored from then on, so
// it does not open again by itself.
class BrightnessCalibrationUIHandler : public engine::Script {
  public:
    engine::Ref<engine::GameObject> Panel;          // the dialog over the screen, shown while open
    engine::Ref<engine::Slider> CalibrationSlider;  // PlayerOptions' brightness range
    engine::Ref<engine::Image> Symbol;              // tinted by PlayerOptions::CalibrationShade
    engine::Ref<engine::Button> DoneBtn;

    bool isOpen() const;
    void Open();
    void Close();

    void Start() override;
    void LateUpdate() override;  // the symbol follows the slider in the frame it moves

  private:
    engine::Routine OpenAtFirstLaunch();
};

}  // namespace game
