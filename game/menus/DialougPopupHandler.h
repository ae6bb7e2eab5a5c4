#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

namespace game {

// The shared message popup on the root of the "Dialoug Popup" template: a heading, a message
// and an OK button; the panel scales in from nothing and out again, then the popup removes
// itself. Each copy is used once.
class DialougPopupHandler : public engine::Script {
  public:
    engine::Ref<engine::GameObject> DialougRef;  // the panel that scales; authored at scale 0
    engine::Ref<engine::Text> HeadingText;
    engine::Ref<engine::Text> MessageText;
    engine::Ref<engine::Button> OkBtn;
    float ScaleSpeed = 0.3f;  // s: scale-in, scale-out, and the wait before removal

    void DialougPopInit(const std::string& Heading, const std::string& Message);
    // The OK button's action: click, scale out, then ScaleDown removes the popup.
    void OkAction();
    engine::Routine ScaleDown();

    // The heading this popup was opened with.
    const std::string& heading() const { return heading_; }

    // The `popups` automation query: headings of the open popups, oldest first.
    static void RegisterAutomation();

    void Start() override;
    void OnDisable() override;

  private:
    std::string heading_;
};

}  // namespace game
