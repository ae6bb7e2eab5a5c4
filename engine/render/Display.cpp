#include "engine/render/Display.h"

namespace engine {

namespace {
Display* theDisplay = nullptr;
}

Display::Display() {
    theDisplay = this;
}
Display::~Display() {
    if (theDisplay == this) theDisplay = nullptr;
}
Display* Display::instance() {
    return theDisplay;
}
bool Display::Open() {
    return false;
}
void Display::PollEvents() {}
void Display::Render(World&) {}

}  // namespace engine
