#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioClip;
class AudioSource;
class CharacterMover;
class Collider;
}  // namespace engine

namespace kit {

// The player's body and senses: movement, look, lean, sprint, footsteps, flashlight and the
// use action. Sits on the player's root object beside Player; the root's origin is at the feet.
//
// What the NPCs read from it: the body collider bodyCollider() (the capsule character mover)
// and bodyHeight(), the lean object leanObj (a placement that moves sideways when the player
// leans) and its collider leanCol, the signed lean amount leanAmt, the sprint flag
// sprintActive and the drop timestamp dropTime.
//
// Input: the axes "Joystick Move Y" / "Joystick Move X" move (they hold the sticks and the bound
// movement keys); "Look X" / "Look Y" (degrees this frame) turn, scaled by the look sensitivity
// and flipped vertically by the invert setting (preference keys kPrefLookSensitivity,
// kPrefInvertLook); the actions Sprint, LeanLeft, LeanRight, Use and Flashlight do what they
// say (engine::InputBindings: Shift, Q, E, Space and F unless the player rebinds them).
class PlayerController : public engine::Script {
  public:
    // Preference keys of the look settings (float multiplier, default 1; int 0 or 1).
    static constexpr const char* kPrefLookSensitivity = "LookSensitivity";
    static constexpr const char* kPrefInvertLook = "InvertLook";
    // The view's vertical field of view in degrees (float; absent: the camera's own, 60);
    // read each frame, so a change shows at once.
    static constexpr const char* kPrefFieldOfView = "FieldOfView";

    // --- authored ---
    float walkSpeed = 3;           // m/s
    float sprintSpeed = 6;         // m/s
    float height = 1.8f;           // m, the body capsule, caps included
    float radius = 0.3f;           // m, the body capsule
    float eyeHeight = 1.6f;        // m above the feet, where the view sits
    float leanDistance = 0.45f;    // m the view moves sideways at full lean
    float leanRoll = 14;           // degrees the view rolls at full lean
    float leanSpeed = 4;           // lean amount per second while moving to the wanted lean
    float reach = 2.5f;            // m, the use action's reach from the view
    float pitchLimit = 85;         // degrees up or down
    float walkStepTime = 0.55f;    // s between footsteps walking
    float sprintStepTime = 0.34f;  // s between footsteps sprinting
    float footStepVol = 0.5f;
    // The lean object (a child of the root, the view hangs below it) and the view (camera).
    engine::Ref<engine::GameObject> leanObj;
    engine::Ref<engine::GameObject> viewObj;
    // The flashlight object below the view; switched by activating it.
    engine::Ref<engine::GameObject> flashlight;
    // The body: a capsule character mover on the root. Without one the body moves freely.
    engine::Ref<engine::CharacterMover> mover;
    // The lean object's collider (a small sphere round the head), which rays see.
    engine::Ref<engine::Collider> leanCol;
    // Footfalls, one picked at random per step, played on footstepsFx; none plays nothing.
    std::vector<std::shared_ptr<engine::AudioClip>> footSteps;
    engine::Ref<engine::AudioSource> footstepsFx;

    // --- state the NPCs and the screen read ---
    bool sprintActive = false;  // sprinting this frame (wanted, and moving)
    float leanAmt = 0;          // -1 (full left) .. 1 (full right)
    float dropTime = -16;       // game-clock s the player last let go of a carried object
    engine::Collider* bodyCollider() const;
    float bodyHeight() const;  // m, the body collider's height (the authored one without it)
    float pitch() const { return pitch_; }  // degrees, positive looks down
    float yaw() const;                      // degrees about world up

    // --- controls (automation, on-screen buttons) ---
    // Sprint held on or off until changed (the keyboard's LeftShift adds to it).
    void SetSprint(bool on) { sprintWanted_ = on; }
    // Lean wanted, clamped to -1..1, until changed (Q/E add to it while held).
    void SetLean(float amount);
    void ToggleFlashlight();
    bool flashlightOn() const;
    // Faces a world point: yaw on the body, pitch on the view.
    void LookAt(const engine::Vec3& point);
    // Puts the feet at `position` at once.
    void Teleport(const engine::Vec3& position);
    // A scripted walk (automation's "player walk"): the body follows these world points in
    // order at walking (or sprinting) speed, as if the stick were held, so walls and floors
    // still hold it. Ends at the last point, or gives up with a warning when it makes no
    // headway for stuckTime seconds. An empty list, a teleport or death end it.
    void WalkPath(std::vector<engine::Vec3> points);
    void StopWalking() { path_.clear(); }
    bool walking() const { return !path_.empty(); }
    float stuckTime = 3;  // s without headway before a scripted walk gives up

    // World position of the view (the ray origin of the use action).
    engine::Vec3 viewPosition() const;
    engine::Vec3 viewForward() const;

    // One frame of control over `dt` seconds (Update passes the frame's delta time).
    void Step(float dt);

    void Awake() override;
    void Update() override;

  private:
    void Look();
    void Lean(float dt);
    void Move(float dt);
    void Footsteps(float dt, bool moved);
    engine::Vec3 PathDirection(float dt);
    void ApplySettings();

    float pitch_ = 0;
    float lookSensitivity_ = 1;
    bool invertLook_ = false;
    bool sprintWanted_ = false;
    float leanWanted_ = 0;
    float stepTimer_ = 0;
    std::vector<engine::Vec3> path_;  // remaining points of a scripted walk
    float bestPathDistance_ = 0;      // nearest the body came to the next point
    float stuckFor_ = 0;              // s since it last came nearer
};

}  // namespace kit
