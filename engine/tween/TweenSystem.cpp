#include "engine/tween/TweenSystem.h"

namespace engine {

namespace {
TweenSystem* theTweens = nullptr;
}

TweenSystem::TweenSystem() { theTweens = this; }
TweenSystem::~TweenSystem() {
    if (theTweens == this) theTweens = nullptr;
}
TweenSystem* TweenSystem::instance() { return theTweens; }
void TweenSystem::Update() {}

}  // namespace engine
