#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// Sets the captions of a screen's rows at one size, so a page does not mix a small caption
// shrunk into a narrow place with a large one wrapped over two lines: the largest size at which
// every caption shown fits its place on one line, never above `authoredSize` nor below the
// readable floor (12 dp). Where even the floor will not hold one, each is left at the
// authored size to fit itself. Measured again when the screen, the page or a place changes.
class CaptionSizes : public engine::Script {
  public:
    std::vector<engine::Ref<engine::Text>> captions;
    int authoredSize = 28;  // canvas units

    void LateUpdate() override;

  private:
    std::vector<float> seen_;  // what the last size was measured for
};

}  // namespace game
