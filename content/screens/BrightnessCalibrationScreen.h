#pragma once

namespace engine {
class GameObject;
}

namespace content {

// "BrightnessCalibration" over the main-menu screen's siblings: the calibration's dialog
// (game::BrightnessCalibrationUIHandler), hidden until it opens.
engine::GameObject& BuildBrightnessCalibration(engine::GameObject& screen);

}  // namespace content
