/*
 * Builds an engine from a default config and fills it with objects carrying box or sphere
 * colliders. A test places its objects, advances the engine by fixed steps or by frames, then
 * reads the outcome through the references it was given.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"

namespace hh::test {

// A headless engine and helpers for building small physics scenes.
class PhysicsScene {
  public:
    PhysicsScene() : engine_(std::make_unique<engine::Engine>(engine::EngineConfig{})) {
        engine::Log::SetEchoToStderr(false);
    }
    // This body runs before engine_ is destroyed, so echo is already back on while the engine
    // shuts down.
    ~PhysicsScene() { engine::Log::SetEchoToStderr(true); }

    engine::Engine& engine() { return *engine_; }
    engine::PhysicsWorld& physics() { return engine_->physics(); }

    engine::GameObject& Object(const std::string& name, const engine::Vec3& position) {
        engine::GameObject& o = engine::CreateGameObject(name);
        o.transform().SetPosition(position);
        return o;
    }
    engine::Collider& Box(const std::string& name, const engine::Vec3& position,
                          const engine::Vec3& size, bool isStatic = true, bool isTrigger = false) {
        engine::ColliderDef d = engine::colliders::Box(size);
        d.isStatic = isStatic;
        d.isTrigger = isTrigger;
        return Object(name, position).AddComponent<engine::Collider>(d);
    }
    // Spheres move by default while boxes are static, so a ball over a floor needs no flags.
    engine::Collider& Sphere(const std::string& name, const engine::Vec3& position, float radius,
                             bool isStatic = false, bool isTrigger = false) {
        engine::ColliderDef d = engine::colliders::Sphere(radius);
        d.isStatic = isStatic;
        d.isTrigger = isTrigger;
        return Object(name, position).AddComponent<engine::Collider>(d);
    }

    // Runs frames until `steps` more fixed steps have been taken.
    void RunSteps(int steps) {
        // The step count belongs to the engine's clock, not to this scene, so the target is
        // relative: at 40 steps, asking for 5 runs until 45. A frame that takes several steps can
        // overshoot it; zero or less runs no frame.
        const int64_t target = engine::Time::fixedStepCount() + steps;
        while (engine::Time::fixedStepCount() < target) engine_->RunFrame();
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine_->RunFrame();
    }

  private:
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace hh::test
