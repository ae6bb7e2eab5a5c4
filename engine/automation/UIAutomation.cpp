/*
 * Drives and inspects UI controls by object path. Register hands the command handlers and query
 * functions to Automation. Click, toggle and dropdown go through Reachable, which resolves the
 * path, checks the control's state and raycasts its screen point, and then tap that point through
 * EventSystem; the slider command makes the same checks but sets the value on the control itself.
 * Queries read state without those checks, so a covered control still answers. Commands return
 * failures as CommandResult::Fail, while queries fill `error` and return an empty value.
 */
#include "engine/automation/UIAutomation.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/automation/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DialogKit.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UINavigation.h"
#include "engine/ui/UIScreen.h"

namespace engine {

namespace {

// Declared ahead because MoveSlider formats its range message with it.
EventValue Decimal(float v);

std::string Describe(const EventSystem::Hit& hit) {
    using K = EventSystem::Hit::Kind;
    switch (hit.kind) {
        case K::DialogButton:
        case K::DialogBox:
        case K::DialogOutside:
            // Takes the last open dialog, so a dialog hit must mean that the list of open dialogs
            // is not empty.
            return "the native dialog '" + DialogKit::open().back().title + "'";
        case K::DropdownItem:
        case K::DropdownOutside:
            return "the open list of dropdown '" +
                   (hit.selectable ? hit.selectable->gameObject().name() : std::string("?")) + "'";
        case K::Widget:
            return "'" + (hit.object ? hit.object->name() : std::string("?")) + "'";
        case K::None:
            return "nothing of the UI";
    }
    return "?";
}

// The control at PATH, checked as a player would find it; null with `error` otherwise.
template <class T>
T* Reachable(const std::string& path, const char* what, Vec2 point, bool useCenter, Vec2& where,
             std::string& error) {
    GameObject* o = Automation::Resolve(path, error);
    if (!o) return nullptr;
    T* control = o->GetComponent<T>();
    if (!control) {
        error = "'" + path + "' has no " + what;
        return nullptr;
    }
    // State is checked before geometry, so the message names the direct cause instead of a missing
    // area or a failed raycast that follows from it.
    if (!o->activeInHierarchy()) {
        error = "'" + path + "' is not active";
        return nullptr;
    }
    if (!control->enabled()) {
        error = "the " + std::string(what) + " of '" + path + "' is disabled";
        return nullptr;
    }
    if (!control->interactable()) {
        error = "'" + path + "' is not interactable";
        return nullptr;
    }
    const ScreenRect r = UILayout::ScreenRectOf(*o);
    if (r.empty()) {
        error =
            "'" + path + "' has no area on the screen (not under a canvas, or scaled to nothing)";
        return nullptr;
    }
    where = useCenter ? r.center() : point;
    // The hit's selectable is compared with the control, not the hit's object with `o`, so what
    // matters is which control would receive the touch.
    const auto hit = EventSystem::Raycast(where);
    if (hit.kind != EventSystem::Hit::Kind::Widget || hit.selectable.get() != control) {
        error = "'" + path + "' is covered by " + Describe(hit);
        return nullptr;
    }
    return control;
}

CommandResult Click(const std::vector<std::string>& a) {
    std::string error;
    Vec2 at;
    Selectable* s = Reachable<Selectable>(a[0], "button", {}, true, at, error);
    if (!s) return CommandResult::Fail(error);
    EventSystem::Tap(at, UIAutomation::kPointerId);
    return CommandResult::Ok();
}

// Resolves the slider before Reachable does, because the point to test depends on its range. A
// missing slider is left for Reachable to report.
CommandResult MoveSlider(const std::vector<std::string>& a) {
    std::string error;
    GameObject* o = Automation::Resolve(a[0], error);
    if (!o) return CommandResult::Fail(error);
    Slider* probe = o->GetComponent<Slider>();
    // The range test that follows is a negated "inside" test, so NaN, which fails both
    // comparisons, is refused too.
    const float v = std::strtof(a[1].c_str(), nullptr);
    // A finger moves a slider from one end to the other, never past them.
    if (probe && !(v >= probe->minValue() && v <= probe->maxValue()))
        return CommandResult::Fail("slider '" + a[0] + "' goes from " +
                                   Decimal(probe->minValue()).ToJson() + " to " +
                                   Decimal(probe->maxValue()).ToJson() + ", not " + a[1]);
    Vec2 point = UILayout::ScreenRectOf(*o).center();
    if (probe) {
        const ScreenRect r = UILayout::ScreenRectOf(*o);
        // A range of zero length gives 0 instead of a division by zero. With a range of 0 to 10
        // and a track from x 100 to 300, the value 3 gives t = 0.3 and x = 160; the value 10 is
        // held at 0.999 and x = 299.8, still inside the track.
        const float t =
            probe->maxValue() > probe->minValue()
                ? math::Clamp01((v - probe->minValue()) / (probe->maxValue() - probe->minValue()))
                : 0.0f;
        // Inside the track, where the finger would put the value (never past the far edge).
        point.x = r.x0 + std::min(t, 0.999f) * r.width();
    }
    Vec2 at;
    // Tests the computed point, not the center, so a slider covered only elsewhere can still be
    // moved.
    Slider* s = Reachable<Slider>(a[0], "slider", point, false, at, error);
    if (!s) return CommandResult::Fail(error);
    // The finger lands on the track and ends its drag at the value asked for: one change.
    s->SetValue(v);
    return CommandResult::Ok();
}

// Takes no target state, so a script that needs a particular one has to read the `value` query
// first.
CommandResult FlipToggle(const std::vector<std::string>& a) {
    std::string error;
    Vec2 at;
    Toggle* t = Reachable<Toggle>(a[0], "toggle", {}, true, at, error);
    if (!t) return CommandResult::Fail(error);
    EventSystem::Tap(at, UIAutomation::kPointerId);
    return CommandResult::Ok();
}

// Makes two taps, one to open the list and one on the row. The index is checked before the first
// tap, so a bad one does not leave the list open. With three options, 0 to 2 pass and 3 is
// refused.
CommandResult ChooseOption(const std::vector<std::string>& a) {
    std::string error;
    Vec2 at;
    Dropdown* d = Reachable<Dropdown>(a[0], "dropdown", {}, true, at, error);
    if (!d) return CommandResult::Fail(error);
    const long index = std::strtol(a[1].c_str(), nullptr, 10);
    if (index < 0 || index >= static_cast<long>(d->options.size()))
        return CommandResult::Fail("dropdown '" + a[0] + "' has no option " + a[1] + " (it has " +
                                   std::to_string(d->options.size()) + ")");
    EventSystem::Tap(at, UIAutomation::kPointerId);  // opens the list
    // The tap may have had no effect on the list, and without an open list there is no row to tap.
    if (!d->isExpanded()) return CommandResult::Fail("dropdown '" + a[0] + "' did not open");
    // Row rectangles are read only once the list is open, and are indexed in the same way as
    // `options`.
    const auto rows = EventSystem::DropdownItemRects(*d);
    EventSystem::Tap(rows[static_cast<size_t>(index)].center(), UIAutomation::kPointerId);
    return CommandResult::Ok();
}

// The object's own text wins, then the caption of a dropdown that has no caption widget, then a
// child's text. An empty text still counts as found; only a missing one is an error.
EventValue TextOf(const std::string& path, std::string& error) {
    GameObject* o = Automation::Resolve(path, error);
    if (!o) return {};
    if (const Text* t = o->GetComponent<Text>()) return t->text();
    if (const Dropdown* d = o->GetComponent<Dropdown>(); d && !d->captionText)
        return d->captionString();
    if (const Text* t = o->GetComponentInChildren<Text>(false)) return t->text();
    if (const Text* t = o->GetComponentInChildren<Text>(true)) return t->text();
    error = "'" + path + "' has no text";
    return {};
}

// Reads the control's own flag only. True does not promise that a click will succeed, since
// Reachable also refuses inactive, disabled and covered controls.
EventValue InteractableOf(const std::string& path, std::string& error) {
    GameObject* o = Automation::Resolve(path, error);
    if (!o) return {};
    if (const Selectable* s = o->GetComponent<Selectable>()) return s->interactable();
    error = "'" + path + "' has no button or control";
    return {};
}

// A float as the short decimal it was written as (0.3, not 0.30000001192...).
EventValue Decimal(float v) {
    char buf[32];
    // Writes the shortest digits that read back as the same float, then parses them as a double:
    // 0.3f becomes "0.3" and then 0.3. to_chars adds no terminator, so the string is cut at r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

// The kind of value follows the control: a decimal for a slider, a boolean for a toggle, the
// dropdown's value otherwise. The first match in that order answers.
EventValue ValueOf(const std::string& path, std::string& error) {
    GameObject* o = Automation::Resolve(path, error);
    if (!o) return {};
    if (const Slider* s = o->GetComponent<Slider>()) return Decimal(s->value());
    if (const Toggle* t = o->GetComponent<Toggle>()) return t->isOn();
    if (const Dropdown* d = o->GetComponent<Dropdown>()) return d->value();
    error = "'" + path + "' has no slider, toggle or dropdown";
    return {};
}

// Pixels to at most two decimals, whole numbers as integers.
EventValue Pixels(float v) {
    // 12.346 becomes 1235 hundredths and so 12.35, while 640.001 becomes the integer 640.
    const double r = std::round(static_cast<double>(v) * 100) / 100;
    // The size limit keeps the cast within int64_t; infinity fails it and stays a double.
    if (r == std::floor(r) && std::abs(r) < 1e9) return static_cast<int64_t>(r);
    return r;
}

// A world object's place on the screen: the rectangle round what it and its children draw
// (primitives, and figures in their rest pose) seen through the camera the window draws with.
// Empty when nothing of it is drawn or it lies behind the camera.
ScreenRect WorldRectOf(const GameObject& o, std::string& error) {
    const Camera* cam = Camera::main();
    const ScreenRect frame = UIScreen::frame();
    if (!cam) {
        error = "no camera is on to see it in the world";
        return {};
    }
    // The height is held to at least 1, so an empty frame does not divide by zero.
    const Mat4 viewProj =
        cam->ProjectionMatrix(frame.width() / std::max(1.0f, frame.height())) * cam->ViewMatrix();
    // Starts inside out, so the first projected corner sets all four sides.
    ScreenRect out{1e30f, 1e30f, -1e30f, -1e30f};
    bool any = false;
    // Projects the eight corners of a local box and grows `out` round them. The result encloses
    // the box, not the exact outline, so it can be larger than the drawn shape.
    const auto cover = [&](const Bounds& local, const Mat4& model) {
        // Each bit of i picks min or max on one axis: i = 5 takes max x, min y and max z.
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{(i & 1) ? local.max.x : local.min.x,
                              (i & 2) ? local.max.y : local.min.y,
                              (i & 4) ? local.max.z : local.min.z};
            const glm::vec4 clip = viewProj * model * glm::vec4(corner, 1);
            // Dividing by a w that is not positive would mirror or blow up the point. An object
            // partly behind the camera is therefore measured by its front corners alone.
            if (clip.w <= 0) continue;
            // Maps -1..1 onto the frame: in a frame from 0 to 800, 0.5 lands at 600. Nothing is
            // clipped, so the rectangle may reach past the frame.
            const float x = frame.x0 + (clip.x / clip.w + 1) * 0.5f * frame.width();
            const float y = frame.y0 + (clip.y / clip.w + 1) * 0.5f * frame.height();
            out = {std::min(out.x0, x), std::min(out.y0, y), std::max(out.x1, x),
                   std::max(out.y1, y)};
            any = true;
        }
    };
    for (const MeshRenderer* r : o.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->enabled()) continue;
        Bounds b = Bounds::Empty();
        for (const MeshVertex& v : MeshBuilder::Build(r->shape).vertices) b.Grow(v.position);
        cover(b, r->transform().localToWorld());
    }
    for (const SkinnedMeshRenderer* r : o.GetComponentsInChildren<SkinnedMeshRenderer>()) {
        // A disabled renderer and a model that does not load both end as null and are skipped.
        const std::shared_ptr<const Model> m = r->enabled() ? Model::Load(r->model) : nullptr;
        if (!m) continue;
        Bounds b = Bounds::Empty();
        for (const Model::Vertex& v : m->vertices()) b.Grow(v.position);
        cover(b, r->transform().localToWorld());
    }
    return any ? out : ScreenRect{};
}

// [x, y, w, h] in window pixels from the top-left corner, as touches are given.
EventValue RectOf(const std::string& path, std::string& error) {
    GameObject* o = Automation::Resolve(path, error);
    if (!o) return {};
    const UILayout::Element e = UILayout::ElementOf(*o);
    const ScreenRect r = e.canvas ? e.rect : WorldRectOf(*o, error);
    // Only world objects fail on an empty rectangle; an element under a canvas reports its
    // rectangle even with zero size.
    if (!e.canvas && r.empty()) {
        error = "'" + path + "' is not under a canvas, and " +
                (error.empty() ? std::string("nothing of it is drawn in the view") : error);
        return {};
    }
    // Screen rectangles have y growing upward, so the top edge is flipped: with a height of 720
    // and y1 of 700, the top is 20.
    const float top = static_cast<float>(UIScreen::height()) - r.y1;
    return EventValue::Array({Pixels(r.x0), Pixels(top), Pixels(r.width()), Pixels(r.height())});
}

EventValue PixelsPerDp(const std::string&, std::string&) {
    return Decimal(UIScreen::pixelsPerDp());
}

}  // namespace

// Handlers index their arguments without checking the count, so each grammar must demand as many
// words as its handler reads.
void UIAutomation::Register() {
    Automation::RegisterCommand({.name = "click",
                                 .grammar = grammar::Words(1),
                                 .handler = Click,
                                 .kind = CommandKind::Tap});
    Automation::RegisterCommand({.name = "slider",
                                 .grammar =
                                     [](const AutomationLine& l, std::string& error) {
                                         // Only the form of the number is checked here; the
                                         // allowed range is known once the slider is found.
                                         return grammar::Arity(l, 2, 2, error) &&
                                                grammar::Number(l.args[1], "slider value", error);
                                     },
                                 .handler = MoveSlider,
                                 .kind = CommandKind::Tap});
    Automation::RegisterCommand({.name = "toggle",
                                 .grammar = grammar::Words(1),
                                 .handler = FlipToggle,
                                 .kind = CommandKind::Tap});
    Automation::RegisterCommand(
        {.name = "dropdown",
         .grammar =
             [](const AutomationLine& l, std::string& error) {
                 if (!grammar::Arity(l, 2, 2, error)) return false;
                 if (grammar::IsCount(l.args[1])) return true;
                 error = "a dropdown index must be a whole number >= 0, not '" + l.args[1] + "'";
                 return false;
             },
         .handler = ChooseOption,
         .kind = CommandKind::Tap});
    Automation::RegisterQuery("text", QueryArg::Required, TextOf);
    Automation::RegisterQuery("interactable", QueryArg::Required, InteractableOf);
    Automation::RegisterQuery("value", QueryArg::Required, ValueOf);
    // the screen: an object's rectangle [x, y, w, h] in window pixels, pixels per dp
    Automation::RegisterQuery("rect", QueryArg::Required, RectOf);
    Automation::RegisterQuery("dp", QueryArg::None, PixelsPerDp);
    // the keyboard's and controller's focus: the focused control's name (an open list's row, a
    // native dialog's button label), or null
    Automation::RegisterQuery("focus", QueryArg::None,
                              [](const std::string&, std::string&) -> EventValue {
                                  const std::string d = UINavigation::Describe();
                                  return d.empty() ? EventValue() : EventValue(d);
                              });
}

}  // namespace engine
