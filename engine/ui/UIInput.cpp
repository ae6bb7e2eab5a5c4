/*
 * Adapts the input layer's UI interface to the event system, the navigation and the screen. It
 * keeps no state of its own; each call is passed straight on.
 */
#include "engine/ui/UIInput.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {
class ScreenUI final : public InputUI {
  public:
    bool PointerDown(Vec2 p, int id) override {
        EventSystem::PointerDown(p, id);
        // Asked after the event is delivered, as the answer tells the caller whether the UI
        // captured this pointer.
        return EventSystem::IsPointerCaptured(id);
    }
    void PointerMove(Vec2 p, int id) override { EventSystem::PointerMove(p, id); }
    void PointerUp(Vec2 p, int id) override { EventSystem::PointerUp(p, id); }
    void Navigate() override { UINavigation::Step(); }
    int screenWidth() const override { return UIScreen::width(); }
    int screenHeight() const override { return UIScreen::height(); }
};
}  // namespace

InputUI& UIInput() {
    // One shared instance, built on the first call, so the reference stays valid between calls.
    static ScreenUI ui;
    return ui;
}

}  // namespace engine
