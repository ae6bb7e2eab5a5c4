#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// The opening cut-scene's actor reaching the mother and the kid puts both into their idle
// animations, every step it stays.
class FirstCutSceneEnd : public engine::Script {
  public:
    engine::Ref<engine::GameObject> Mom, Kid;
    void OnTriggerStay(engine::Collider& other) override;
};

// The picture cut-scene: the player walking in fades the screen, a cut-scene camera shows a
// picture for 3 s, then the first mission begins. Lasts 5 s, with the in-level buttons hidden
// and the level's directional light on throughout.
class PictureCutScene : public engine::Script {
  public:
    engine::Ref<engine::GameObject> PC;  // the set piece, destroyed at the end
    engine::Ref<engine::GameObject> CutscenePicture;
    engine::Ref<engine::GameObject> Camera;
    engine::Ref<engine::GameObject> Particles;
    engine::Ref<engine::Image> FadeImage;
    engine::Ref<engine::GameObject> PictureMission1;

    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Routine wait();
    void Fade();
};

// The last cut-scene's camera passing swings the registered double door's leaves.
class LastCutsceneCameraTrigger : public engine::Script {
  public:
    void OnTriggerEnter(engine::Collider& other) override;
};

// Starts a camera's authored move 1.5 s after this component's first frame.
class CameraMove : public engine::Script {
  public:
    engine::Ref<engine::GameObject> Camera;  // has an animator with the bool "Move"
    void Start() override;

  private:
    engine::Routine Begin();
};

// Keeps the camera at its starting offset from a followed object, closing a SmoothFactor share
// of the gap every frame (spherically, as vectors from the origin); optionally looking at it.
class CameraFollow : public engine::Script {
  public:
    engine::Ref<engine::GameObject> followed;
    engine::Vec3 _cameraOffset{0};
    float SmoothFactor = 0.5f;  // 0 never moves, 1 sits on the offset
    bool LookAtPlayer = false;

    void Start() override;
    void LateUpdate() override;
};

// Types a story line into a label one character (one UTF-8 code point) at a time. A new line
// replaces the one being typed.
class UITextTypeWriter : public engine::Script {
  public:
    engine::Ref<engine::Text> storyLines;
    float TypingSpeed = 0.025f;  // seconds between two characters
    std::string line;
    std::vector<std::string> stringToChar;  // the characters of `line`, each its UTF-8 bytes

    void setLine(const std::string& temp);
    void callTyper();
    void Start() override;

    // `text` split into its UTF-8 characters; a malformed byte stands alone.
    static std::vector<std::string> Characters(const std::string& text);

  private:
    engine::Routine PlayText();
};

}  // namespace game
