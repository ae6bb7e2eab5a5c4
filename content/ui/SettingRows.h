#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Slider;
class Toggle;
}  // namespace engine

namespace content {

// The rows the settings screen and the pause menu are made of. Each setting is one wide
// control a finger can hit anywhere: its caption on the left, its state on the right (the value
// as a number or a name, the box ticked). Rows go into a column (WidgetBuilder::Column) and
// shrink with it down to 48 dp.
struct SettingRows {
    static constexpr int kCaptionSize = 28;

    // An on/off row: a click anywhere flips it.
    static engine::Toggle& Toggle(engine::GameObject& column, const std::string& name,
                                  const std::string& caption, bool on);
    // A slider row from `min` to `max`, its value written by `format`.
    static engine::Slider& Slider(engine::GameObject& column, const std::string& name,
                                  const std::string& caption, float min, float max, float value,
                                  std::function<std::string(float)> format);
    // A row that picks one of a few `choices` (a slider in whole steps: drag or tap along it,
    // or step with left and right), showing the chosen one's name.
    // `valueWidth` holds the longest name.
    static engine::Slider& Choice(engine::GameObject& column, const std::string& name,
                                  const std::string& caption, std::vector<std::string> choices,
                                  int chosen, float valueWidth = 96);
    // As Choice, with the caption small above the chosen name: for a narrow dialog that holds
    // two side by side.
    static engine::Slider& CompactChoice(engine::GameObject& row, const std::string& name,
                                         const std::string& caption,
                                         std::vector<std::string> choices, int chosen);
    // A row that does something when pressed (its caption only).
    static engine::Button& Action(engine::GameObject& column, const std::string& name,
                                  const std::string& caption);

    static std::string Percent(float v);  // "80%"
    static std::string Times(float v);    // "1.5x", "0.75x", "1x"
};

}  // namespace content
