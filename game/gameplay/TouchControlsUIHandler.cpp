#include "game/gameplay/TouchControlsUIHandler.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIScreen.h"
#include "game/shell/GameConstants.h"
#include "kit/player/Player.h"
#include "kit/player/PlayerController.h"
#include "kit/player/Usable.h"
#include "kit/player/UseAction.h"

namespace game {

namespace {

constexpr float kTopGap = 16;  // canvas units between the top buttons and the groups under them

const char* const kHintKeys[] = {TouchControlsUIHandler::kPrefHintMove,
                                 TouchControlsUIHandler::kPrefHintLook,
                                 TouchControlsUIHandler::kPrefHintUse};

void Light(engine::TouchButton* button, bool lit, engine::Color on, engine::Color off) {
    if (!button) return;
    if (auto* disc = button->gameObject().GetComponent<engine::Image>())
        disc->color = lit ? on : off;
}

float MovePush() {
    return std::abs(engine::Input::GetAxis("Joystick Move X")) +
           std::abs(engine::Input::GetAxis("Joystick Move Y"));
}

}  // namespace

float TouchControlsUIHandler::clusterScale(bool withLean) const {
    const engine::GameObject* area = TouchControls.get();
    if (!area || clusterHeight <= 0) return 1;
    const engine::UILayout::Element e = engine::UILayout::ElementOf(*area);
    if (e.rect.empty() || e.pixelsPerUnit.x <= 0 || e.pixelsPerUnit.y <= 0) return 1;
    // Under the HUD's top band, and within the right half (the left is the stick's).
    const float tall = (e.rect.height() / e.pixelsPerUnit.y - TopReserve()) / clusterHeight;
    const float reach = withLean ? clusterReach : clusterReachWithoutLean;
    const float wide = reach > 0 ? e.rect.width() / e.pixelsPerUnit.x * 0.5f / reach : 1;
    return std::min({tall, wide, 1.0f});
}

bool TouchControlsUIHandler::leanShown() const {
    return clusterScale(true) >= leanMinScale;
}

void TouchControlsUIHandler::LayOutTopButtons() {
    engine::StackLayout* videos = TopVideos.get();
    const engine::GameObject* area = TouchControls.get();
    if (!videos || !area) return;
    const engine::UILayout::Element e = engine::UILayout::ElementOf(*area);
    if (e.rect.empty() || e.pixelsPerUnit.x <= 0) return;
    const bool row = e.rect.width() / e.pixelsPerUnit.x >= topRowWidth;
    videos->axis =
        row ? engine::StackLayout::Axis::Horizontal : engine::StackLayout::Axis::Vertical;
}

float TouchControlsUIHandler::TopReserve() const {
    const engine::GameObject* top = TopButtons.get();
    const engine::GameObject* area = TouchControls.get();
    if (!top || !area) return topReserve;
    const engine::UILayout::Element e = engine::UILayout::ElementOf(*area);
    if (e.rect.empty() || e.pixelsPerUnit.y <= 0) return topReserve;
    // From the top of the controls' area down to the lowest of the buttons shown, and a gap.
    float lowest = e.rect.y1;
    for (const engine::Transform* child : top->transform().children()) {
        const engine::GameObject& o = child->gameObject();
        if (!o.activeSelf()) continue;
        const engine::ScreenRect r = engine::UILayout::ScreenRectOf(o);
        if (!r.empty()) lowest = std::min(lowest, r.y0);
    }
    if (lowest >= e.rect.y1) return topReserve;  // hidden (a cut-scene): as when they show
    return (e.rect.y1 - lowest) / e.pixelsPerUnit.y + kTopGap;
}

void TouchControlsUIHandler::Layout() {
    LayOutTopButtons();
    // Lean is the first to go where the corner is cramped: the rest may then stay larger.
    const bool lean = leanShown();
    const float s = std::max(clusterScale(lean), std::min(minClusterScale, 1.0f));
    for (engine::GameObject* group : {LeftCluster.get(), RightCluster.get()})
        if (group) group->transform().SetLocalScale(engine::Vec3(s, s, 1));
    for (engine::TouchButton* button : {LeanLeftBtn.get(), LeanRightBtn.get()})
        if (button && button->gameObject().activeSelf() != lean)
            button->gameObject().SetActive(lean);
    if (engine::TouchStick* stick = MoveStick.get()) {
        stick->radius = stickRadius * s;
        stick->restPosition = stickRest * s;
    }
    PlaceLookHint();
}

void TouchControlsUIHandler::PlaceLookHint() {
    engine::GameObject* hint = LookHint.get();
    const engine::GameObject* area = TouchControls.get();
    engine::RectTransform* place = hint ? hint->GetComponent<engine::RectTransform>() : nullptr;
    if (!place || !area) return;
    const engine::UILayout::Element e = engine::UILayout::ElementOf(*area);
    if (e.rect.empty() || e.pixelsPerUnit.x <= 0 || e.pixelsPerUnit.y <= 0) return;
    // What it must keep a finger's gap (8 dp) from: the right corner's buttons, the HUD's top
    // buttons and the crosshair.
    const float gap = engine::UIScreen::Dp(8);
    std::vector<engine::ScreenRect> keepOff;
    const auto avoid = [&](const engine::GameObject* o) {
        if (!o || !o->activeInHierarchy()) return;
        const engine::ScreenRect r = engine::UILayout::ScreenRectOf(*o);
        if (!r.empty()) keepOff.push_back({r.x0 - gap, r.y0 - gap, r.x1 + gap, r.y1 + gap});
    };
    for (const engine::TouchButton* b : {UseBtn.get(), SprintBtn.get(), FlashlightBtn.get(),
                                         LeanLeftBtn.get(), LeanRightBtn.get()})
        if (b) avoid(&b->gameObject());
    if (const engine::GameObject* top = TopButtons.get())
        for (const engine::Transform* child : top->transform().children())
            avoid(&child->gameObject());
    if (const engine::Image* dot = Crosshair.get()) avoid(&dot->gameObject());
    // Just right of the crosshair and a little above it where that is clear; else the nearest
    // clear place round it, towards the middle first (a 4:3 screen's corner buttons come in
    // level with it), never into the stick's half by more than a third of its width.
    const engine::Vec2 middle = e.rect.center();
    const engine::Vec2 k = e.pixelsPerUnit;
    engine::Vec2 size = lookHintSize;
    const auto clear = [&](engine::Vec2 at) {
        const engine::ScreenRect r{
            middle.x + (at.x - size.x / 2) * k.x, middle.y + (at.y - size.y / 2) * k.y,
            middle.x + (at.x + size.x / 2) * k.x, middle.y + (at.y + size.y / 2) * k.y};
        if (!(r.x0 >= e.rect.x0 && r.x1 <= e.rect.x1 && r.y0 >= e.rect.y0 && r.y1 <= e.rect.y1))
            return false;
        for (const engine::ScreenRect& o : keepOff)
            if (r.x0 < o.x1 && o.x0 < r.x1 && r.y0 < o.y1 && o.y0 < r.y1) return false;
        return true;
    };
    // A smaller box (its words set smaller) where even that finds no room: a letterboxed
    // portrait phone. Nowhere at all: the hint waits for a screen with room.
    engine::Vec2 best = lookHintAt;
    bool found = false;
    for (float share : {1.0f, 0.75f}) {
        size = lookHintSize * share;
        for (float dy : {0.0f, 40.0f, -40.0f, 80.0f, -80.0f, 120.0f, -120.0f, 160.0f}) {
            for (float x = lookHintAt.x; x >= -size.x / 6 && !found; x -= 20) {
                if (clear({x, lookHintAt.y + dy})) {
                    best = {x, lookHintAt.y + dy};
                    found = true;
                }
            }
            if (found) break;
        }
        if (found) break;
    }
    lookHintRoom_ = found;
    place->anchoredPosition = best;
    place->sizeDelta = found ? size : lookHintSize;
}

void TouchControlsUIHandler::OnEnable() {
    Layout();
}

void TouchControlsUIHandler::Update() {
    Layout();  // the screen may have changed: a rotation, a banner coming or going
    // A controller in the player's hands: the touch controls step aside until the next touch.
    if (engine::GameObject* group = TouchControls.get()) {
        const bool touch = !engine::Input::padInUse();
        if (group->activeSelf() != touch) group->SetActive(touch);
    }

    kit::Player* player = kit::Player::current();
    kit::UseAction* use = player ? player->gameObject().GetComponent<kit::UseAction>() : nullptr;
    const kit::PlayerController* body =
        player ? player->gameObject().GetComponent<kit::PlayerController>() : nullptr;
    const kit::Usable* usable = use ? use->currentUsable() : nullptr;
    const bool offered = usable != nullptr;

    if (engine::TouchButton* useBtn = UseBtn.get()) {
        useBtn->SetInteractable(offered);
        Light(useBtn, offered, litColor, idleColor);
    }
    if (engine::Text* label = UseLabel.get())
        label->SetText(!offered ? "" : usable->useLabel.empty() ? "USE" : usable->useLabel);
    if (engine::Image* dot = Crosshair.get()) {
        // The dot swells and warms over something the player can take.
        dot->color =
            offered ? engine::Color{1, 0.85f, 0.55f, 0.95f} : engine::Color{1, 1, 1, 0.55f};
        dot->transform().SetLocalScale(engine::Vec3(offered ? 1.8f : 1.0f));
    }
    Light(FlashlightBtn.get(), body && body->flashlightOn(), litColor, idleColor);

    if (engine::TouchButton* sprint = SprintBtn.get()) {
        // Sprint latches so the right thumb is free to look; standing still lets it go.
        stillFor_ = MovePush() > 0.1f ? 0 : stillFor_ + engine::Time::deltaTime();
        if (sprint->latched() && stillFor_ >= sprintReleaseDelay) sprint->SetLatched(false);
        Light(sprint, sprint->latched(), litColor, idleColor);
    }
    for (engine::TouchButton* lean : {LeanLeftBtn.get(), LeanRightBtn.get()})
        Light(lean, lean && lean->isPressed(), litColor, idleColor);

    UpdateHints(offered);
    wasOffered_ = offered;
}

bool TouchControlsUIHandler::Reachable(const engine::EventSystem::Hit& over) const {
    // Nothing but the controls themselves under the hint: no popup, panel or ad over it.
    return over.kind == engine::EventSystem::Hit::Kind::Widget && over.object &&
           over.object->transform().IsChildOf(transform());
}

void TouchControlsUIHandler::Done(Hint hint) {
    if (done_[hint]) return;
    done_[hint] = true;
    GameConstants::SavePrefsData(kHintKeys[hint], 1);
}

void TouchControlsUIHandler::UpdateHints(bool offered) {
    if (!doneRead_) {
        for (int h = 0; h < kHints; ++h)
            done_[h] = GameConstants::ReturnIntPrefsData(kHintKeys[h], 0) != 0;
        doneRead_ = true;
    }
    // What the player does counts by any device: a keyboard or controller player learns
    // nothing from a hint over a touch control.
    if (MovePush() > 0.2f && (walked_ += engine::Time::deltaTime()) >= hintMoveSeconds) Done(kMove);
    looked_ +=
        std::abs(engine::Input::GetAxis("Look X")) + std::abs(engine::Input::GetAxis("Look Y"));
    if (looked_ >= hintLookDegrees) Done(kLook);
    if (engine::Input::GetActionDown(engine::Action::Use) && (offered || wasOffered_)) Done(kUse);

    const bool firstHouse = GameConstants::CurrentLevel == 0 && !engine::Input::padInUse();
    engine::GameObject* const hints[kHints] = {MoveHint.get(), LookHint.get(), UseHint.get()};
    const bool wanted[kHints] = {true, lookHintRoom_, offered};
    // What lies over each hint that would show, measured where it would stand (so it is laid
    // out even while hidden), all over one layout of the screen.
    std::vector<engine::Vec2> points;
    int asked[kHints];
    for (int h = 0; h < kHints; ++h) {
        asked[h] = -1;
        if (!hints[h] || !firstHouse || done_[h] || !wanted[h]) continue;
        const engine::ScreenRect r = engine::UILayout::ScreenRectOf(*hints[h]);
        if (r.empty()) continue;
        asked[h] = static_cast<int>(points.size());
        points.push_back(r.center());
    }
    const std::vector<engine::EventSystem::Hit> over = engine::EventSystem::Raycast(points);
    for (int h = 0; h < kHints; ++h) {
        if (!hints[h]) continue;
        const bool on = asked[h] >= 0 && Reachable(over[static_cast<size_t>(asked[h])]);
        if (hints[h]->activeSelf() != on) hints[h]->SetActive(on);
    }
}

}  // namespace game
