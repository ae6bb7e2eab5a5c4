#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// Shows the captions of the sounds being heard (engine::Captions) in the level's HUD: one
// line each, newest last, on a dim strip that is only there while something is said. The
// handler's own rectangle grows from its bottom edge by `lineHeight` a line.
class CaptionsUIHandler : public engine::Script {
  public:
    engine::Ref<engine::GameObject> CaptionPanel;  // the strip, shown while there are captions
    engine::Ref<engine::Text> CaptionText;
    float lineHeight = 34;  // canvas units
    float padding = 12;     // canvas units, above and below the lines together

    void LateUpdate() override;
};

}  // namespace game
