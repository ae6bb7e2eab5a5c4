#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
PhysicsWorld* theWorld = nullptr;
}

PhysicsWorld::PhysicsWorld() { theWorld = this; }
PhysicsWorld::~PhysicsWorld() {
    if (theWorld == this) theWorld = nullptr;
}
PhysicsWorld* PhysicsWorld::instance() { return theWorld; }
void PhysicsWorld::Step(float) {}
void PhysicsWorld::DispatchTriggers() {}

}  // namespace engine
