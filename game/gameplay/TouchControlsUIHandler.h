#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventSystem.h"

namespace engine {
class Image;
class StackLayout;
class Text;
class TouchButton;
class TouchLookPad;
class TouchStick;
}  // namespace engine

namespace game {

// The in-level on-screen controls, on the object that the menu shell's gpButtons hides for the
// cut-scenes: a movement stick that appears where the left thumb lands, a look area over the
// right half, the use, sprint, flashlight and lean buttons and a crosshair dot. Each frame it
// shows what the player can do: the use button lights up, with the name of what it would take,
// only while something usable is within reach; the flashlight's and the sprint's buttons light
// while they are on. A latched sprint lets go once the player stands still. While a game
// controller plays, the touch controls step aside (the crosshair stays) until the next touch.
//
// In the first house, until the player has done what they say, short hints sit over the stick,
// the look area and the use button; each one done is remembered in the store and never shown
// again. A hint shows only while its control can be reached (no popup or panel over it).
class TouchControlsUIHandler : public engine::Script {
  public:
    engine::Ref<engine::GameObject> TouchControls;  // the group that steps aside for a pad
    // The corners' groups (the buttons and the use hint; the walking hint), scaled together.
    engine::Ref<engine::GameObject> LeftCluster;
    engine::Ref<engine::GameObject> RightCluster;
    engine::Ref<engine::TouchStick> MoveStick;
    engine::Ref<engine::TouchLookPad> LookPad;
    engine::Ref<engine::TouchButton> UseBtn;
    engine::Ref<engine::Text> UseLabel;  // over the use button: what it would take
    engine::Ref<engine::TouchButton> SprintBtn;
    engine::Ref<engine::TouchButton> FlashlightBtn;
    engine::Ref<engine::TouchButton> LeanLeftBtn;   // optional
    engine::Ref<engine::TouchButton> LeanRightBtn;  // optional
    engine::Ref<engine::Image> Crosshair;
    engine::Ref<engine::GameObject> MoveHint;  // optional, each
    engine::Ref<engine::GameObject> LookHint;
    engine::Ref<engine::GameObject> UseHint;
    // The HUD's buttons along the top (pause and the two videos), optional: the videos lie in a
    // row beside the pause where the screen is wide enough for topRowWidth units, else in a
    // column beside it; the groups then fit under what they take, not under topReserve.
    engine::Ref<engine::GameObject> TopButtons;
    engine::Ref<engine::StackLayout> TopVideos;
    float topRowWidth = 760;  // canvas units the pause and both videos take in one row

    engine::Color idleColor{1, 1, 1, 0.2f};          // a button's disc at rest
    engine::Color litColor{1, 0.78f, 0.42f, 0.55f};  // a button that is on, or can act
    // A short or narrow screen (a small dense phone, a banner below, a letterboxed frame)
    // shrinks the corners' groups, and the stick with them, to fit under the HUD's top buttons
    // and within the right half, never below minClusterScale; below leanMinScale the lean
    // buttons go, so the others can stay larger.
    float clusterHeight = 450;            // canvas units the groups need at full size
    float clusterReach = 450;             // canvas units the right group reaches in from the edge
    float clusterReachWithoutLean = 400;  // the same without the lean buttons
    float topReserve = 240;  // canvas units the HUD's top buttons take, when not measured
    float minClusterScale = 0.66f;
    float leanMinScale = 0.7f;
    float stickRadius = 90;            // canvas units at full size
    engine::Vec2 stickRest{220, 210};  // canvas units from the lower-left, at full size
    float sprintReleaseDelay = 0.4f;   // s standing still before a latched sprint lets go
    float hintLookDegrees = 25;        // turned before the look hint is done
    float hintMoveSeconds = 0.6f;      // s of walking before the move hint is done
    // The look hint: its middle from the screen's middle and its size, canvas units. Where the
    // right corner's buttons come level with it, it moves towards the crosshair and then
    // narrows, so it never touches one.
    engine::Vec2 lookHintAt{150, 50};
    engine::Vec2 lookHintSize{220, 52};

    // Preference keys (int 1 once done): the player has walked, looked, used something.
    static constexpr const char* kPrefHintMove = "HintMoveDone";
    static constexpr const char* kPrefHintLook = "HintLookDone";
    static constexpr const char* kPrefHintUse = "HintUseDone";

    // The groups' scale that fits the current screen (1 where there is room), with or
    // without the lean buttons, before the floor minClusterScale; and whether lean is shown.
    float clusterScale(bool withLean) const;
    bool leanShown() const;

    void OnEnable() override;
    void Update() override;

  private:
    void Layout();
    void LayOutTopButtons();
    void PlaceLookHint();
    float TopReserve() const;  // canvas units
    enum Hint { kMove, kLook, kUse, kHints };
    void UpdateHints(bool offered);
    void Done(Hint hint);
    bool Reachable(const engine::EventSystem::Hit& over) const;

    float stillFor_ = 0;        // s the player has not pushed to move (sprint latch)
    float walked_ = 0;          // s of walking seen (move hint)
    float looked_ = 0;          // degrees turned seen (look hint)
    bool wasOffered_ = false;   // something usable was in reach last frame
    bool lookHintRoom_ = true;  // the look hint has a clear place on this screen
    bool done_[kHints] = {};
    bool doneRead_ = false;
};

}  // namespace game
