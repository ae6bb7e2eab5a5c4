#pragma once

namespace engine {

class InputUI;

// The screen's UI as input hands things on to it (Input::SetUI): pointers go to the
// EventSystem, the menus' keys to UINavigation, on the UIScreen.
InputUI& UIInput();

}  // namespace engine
