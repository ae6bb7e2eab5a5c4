#include "engine/ui/UIScreen.h"

#include <algorithm>

namespace engine {

namespace {
int screenWidth = UIScreen::kDefaultWidth;
int screenHeight = UIScreen::kDefaultHeight;
}  // namespace

int UIScreen::width() {
    return screenWidth;
}
int UIScreen::height() {
    return screenHeight;
}
void UIScreen::SetSize(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}
void UIScreen::Reset() {
    SetSize(kDefaultWidth, kDefaultHeight);
}

}  // namespace engine
