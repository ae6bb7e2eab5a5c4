/*
 * Builds the touch controls and the hurt overlays of the gameplay screen, and paints the textures
 * they show. Strokes and polygons are sampled into white icons that each Image tints.
 * BuildOnScreenControls lays out the stick, look pad and two corner groups of buttons and hints,
 * then hands pointers and layout numbers to TouchControlsUIHandler. BuildHurtFeedback does the
 * same for DamageFeedbackUIHandler with two edge glows and two audio sources. Both paint the
 * textures first, so either may be called before the other.
 */
#include "content/screens/GameplayControls.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/ui/WidgetBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextureRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/TouchStick.h"
#include "game/gameplay/DamageFeedbackUIHandler.h"
#include "game/gameplay/TouchControlsUIHandler.h"

namespace content {

using W = WidgetBuilder;
using engine::Vec2;

namespace {

// --- icons, painted from strokes and shapes in a unit square (x right, y down) ------------

struct Stroke {
    // The ends of the centre line. Equal ends make a round dot, as for the head in the lean icons.
    Vec2 a, b;
    // Half the line's thickness, as a share of the icon's width; the ends come out rounded.
    float radius;
};
using Polygon = std::vector<Vec2>;

// Projects p onto the line and clamps t to 0..1, so points past an end measure to that end. For a
// (0.14, 0.5), b (0.38, 0.5) and p (0.26, 0.6), t is 0.5 and the distance 0.1. The 1e-6 floor
// avoids dividing by zero when a equals b.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Even-odd test: counts the edges crossed by a ray going right from p, and an odd count means
// inside. For the torch head and p (0.46, 0.5), only the edge at x 0.54 lies to the right, so p is
// inside.
bool InsidePolygon(Vec2 p, const Polygon& poly) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // An edge counts only if its ends lie on different sides of p.y. This skips level edges,
        // so b.y - a.y is never zero in the division, and a corner shared by two edges is not
        // counted twice when the outline passes through it.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// A white icon on clear, 4 x 4 samples a pixel for smooth edges.
void PaintIcon(const std::string& name, const std::vector<Stroke>& strokes,
               const std::vector<Polygon>& shapes = {}) {
    // A name already registered keeps its texture, so a second call costs only the lookup.
    if (engine::TextureRegistry::Has(name)) return;
    constexpr int kSize = 64;
    // The shapes are captured by value, so the painter does not depend on the caller's temporary
    // lists.
    engine::TextureRegistry::Paint(name, kSize, kSize, [strokes, shapes](int x, int y) {
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
                // Samples sit at the centres of a 4 x 4 grid within the pixel: offsets 0.125,
                // 0.375, 0.625 and 0.875, divided by 64 to reach the unit square.
                const Vec2 p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4) / kSize,
                             (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4) / kSize};
                // A sample counts once however many shapes cover it, so overlapping strokes leave
                // no denser patches.
                bool in = false;
                for (const Stroke& s : strokes) in = in || SegmentDistance(p, s.a, s.b) <= s.radius;
                for (const Polygon& poly : shapes) in = in || InsidePolygon(p, poly);
                hits += in ? 1 : 0;
            }
        // Coverage becomes alpha: 8 hits of 16 give 0.5. The colour stays white so that the
        // Image's colour can tint it.
        return engine::Color{1, 1, 1, static_cast<float>(hits) / 16};
    });
}

void PaintIcons() {
    // An open hand, reaching.
    PaintIcon("ui/icon-use", {{{0.36f, 0.50f}, {0.36f, 0.24f}, 0.055f},
                              {{0.47f, 0.48f}, {0.47f, 0.17f}, 0.055f},
                              {{0.58f, 0.48f}, {0.58f, 0.19f}, 0.055f},
                              {{0.68f, 0.52f}, {0.68f, 0.28f}, 0.05f},
                              {{0.33f, 0.66f}, {0.19f, 0.47f}, 0.06f},
                              {{0.40f, 0.55f}, {0.62f, 0.55f}, 0.12f},
                              {{0.42f, 0.70f}, {0.60f, 0.70f}, 0.12f}});
    // Two chevrons pointing ahead: run.
    PaintIcon("ui/icon-sprint", {{{0.24f, 0.50f}, {0.50f, 0.25f}, 0.065f},
                                 {{0.50f, 0.25f}, {0.76f, 0.50f}, 0.065f},
                                 {{0.24f, 0.76f}, {0.50f, 0.51f}, 0.065f},
                                 {{0.50f, 0.51f}, {0.76f, 0.76f}, 0.065f}});
    // A torch lying on its side with its beam fanning out to the right.
    PaintIcon("ui/icon-flashlight",
              {{{0.14f, 0.5f}, {0.38f, 0.5f}, 0.08f},
               {{0.62f, 0.42f}, {0.88f, 0.26f}, 0.03f},
               {{0.64f, 0.5f}, {0.92f, 0.5f}, 0.03f},
               {{0.62f, 0.58f}, {0.88f, 0.74f}, 0.03f}},
              {{{0.38f, 0.40f}, {0.54f, 0.32f}, {0.54f, 0.68f}, {0.38f, 0.60f}}});
    // A head tipped to one side beside an arrow: lean.
    for (const bool left : {true, false}) {
        // The shapes are written for the left lean; the right one mirrors x, so the head at 0.43
        // moves to 0.57.
        const auto m = [left](float x, float y) { return Vec2{left ? x : 1 - x, y}; };
        PaintIcon(left ? "ui/icon-lean-left" : "ui/icon-lean-right",
                  {{m(0.55f, 0.78f), m(0.45f, 0.45f), 0.07f},
                   {m(0.43f, 0.30f), m(0.43f, 0.30f), 0.11f},
                   {m(0.30f, 0.60f), m(0.14f, 0.60f), 0.04f},
                   {m(0.14f, 0.60f), m(0.22f, 0.52f), 0.04f},
                   {m(0.14f, 0.60f), m(0.22f, 0.68f), 0.04f}});
    }
    // Edges glowing in, clear in the middle: tinted red for a hit and for low health.
    if (!engine::TextureRegistry::Has("ui/edge-glow"))
        engine::TextureRegistry::Paint("ui/edge-glow", 128, 128, [](int x, int y) {
            // Maps pixel centres to -1..1 with zero at the texture's middle, between pixels 63 and
            // 64.
            const float dx = (static_cast<float>(x) + 0.5f) / 64 - 1;
            const float dy = (static_cast<float>(y) + 0.5f) / 64 - 1;
            const float d = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f);  // 1 at a corner
            // Clear up to d 0.38 and full from 0.88. The middle of a side, at d about 0.71, gets
            // 0.65 here and about 0.72 after smoothing.
            const float a = std::clamp((d - 0.38f) / 0.5f, 0.0f, 1.0f);
            // The smoothstep curve flattens at both ends, so the glow starts and tops out without
            // a visible ring.
            return engine::Color{1, 1, 1, a * a * (3 - 2 * a)};
        });
}

// --- layout, canvas units from the screen's corners ---------------------------------------

constexpr float kUseSize = 150;     // the main action, under the right thumb
constexpr float kButtonSize = 110;  // sprint, flashlight
constexpr float kLeanSize = 96;
constexpr Vec2 kUsePos{-150, 190};  // from the bottom-right corner
constexpr Vec2 kSprintPos{-330, 165};
constexpr Vec2 kFlashlightPos{-150, 380};
// Positions are button centres. The two lean buttons stand 110 apart and are 96 wide, leaving 14
// between them; the left one's outer edge, at 443, still fits the group's width.
constexpr Vec2 kLeanLeftPos{-395, 320};
constexpr Vec2 kLeanRightPos{-285, 320};
constexpr Vec2 kStickRest{220, 210};  // from the bottom-left corner
constexpr float kStickRadius = 90;
// The corners' groups: the right one reaches up to the flashlight's top (435 units).
constexpr float kClusterWidth = 460;
constexpr float kClusterHeight = 450;

engine::Image& Disc(engine::GameObject& o, engine::Color color) {
    engine::Image& disc = W::Paint(o, color);
    disc.sprite.texture = "ui/circle";
    return disc;
}

// Places the button by its centre, measured from the parent's bottom-right corner. The icon is a
// share of the disc: 0.62 of 110 is about 68 units.
engine::TouchButton& ControlButton(engine::GameObject& parent, const std::string& name,
                                   engine::Vec2 position, float size, engine::Action action,
                                   const std::string& icon, float iconShare = 0.62f) {
    engine::GameObject& o = W::Place(parent, name, {1, 0}, position, {size, size});
    Disc(o, {1, 1, 1, 0.2f});
    auto& button = o.AddComponent<engine::TouchButton>();
    button.action = action;
    engine::GameObject& glyph =
        W::Place(o, "Icon", {0.5f, 0.5f}, {0, 0}, {size * iconShare, size * iconShare});
    engine::Image& image = W::Paint(glyph, {1, 1, 1, 0.85f});
    image.sprite.texture = icon;
    // The icon lies over the disc and must not take the touch meant for the button.
    image.raycastTarget = false;
    return button;
}

// A dark strip with bold text, hidden until something activates it. Its background ignores
// touches, so it does not block the area underneath.
engine::GameObject& HintLabel(engine::GameObject& parent, const std::string& name, Vec2 anchor,
                              Vec2 position, float width, const std::string& text) {
    engine::GameObject& hint = W::Place(parent, name, anchor, position, {width, 52});
    W::Paint(hint, {0, 0, 0, 0.62f}).raycastTarget = false;
    engine::Text& label = W::Label(W::Fill(hint, "Text", 4), text, 26);
    label.style = engine::Text::Style::Bold;
    hint.SetActive(false);
    return hint;
}

}  // namespace

engine::GameObject& BuildOnScreenControls(engine::GameObject& screen) {
    PaintIcons();
    engine::GameObject& root = W::Fill(screen, "gpButtons");
    auto& handler = root.AddComponent<game::TouchControlsUIHandler>();

    // The crosshair hangs on the full-screen root, not on the safe area, so a notch on one side
    // cannot push it off the screen's centre.
    engine::GameObject& dot = W::Place(root, "Crosshair", {0.5f, 0.5f}, {0, 0}, {10, 10});
    engine::Image& dotImage = Disc(dot, {1, 1, 1, 0.55f});
    dotImage.raycastTarget = false;
    handler.Crosshair = &dotImage;

    // Everything a thumb touches stays on the layout area: off notches, corners and banner.
    engine::GameObject& touch = W::Fill(root, "TouchControls");
    touch.AddComponent<engine::SafeArea>();
    handler.TouchControls = &touch;

    // The stick's area is the left half; the thumb may land anywhere in it.
    engine::GameObject& stickArea = W::Fill(touch, "MoveStick");
    // The stick's half ends at 0.5, where the look pad's begins, so the two areas do not overlap.
    stickArea.GetComponent<engine::RectTransform>()->SetAnchors({0, 0}, {0.5f, 1});
    auto& stick = stickArea.AddComponent<engine::TouchStick>();
    stick.floating = true;
    stick.radius = kStickRadius;
    stick.restPosition = kStickRest;
    handler.MoveStick = &stick;

    engine::GameObject& lookArea = W::Fill(touch, "LookPad");
    lookArea.GetComponent<engine::RectTransform>()->SetAnchors({0.5f, 0}, {1, 1});
    handler.LookPad = &lookArea.AddComponent<engine::TouchLookPad>();
    // Just right of the middle, clear of the corner's buttons (the handler keeps it so) and the
    // HUD's along the top.
    handler.LookHint = &HintLabel(touch, "LookHint", {0.5f, 0.5f}, handler.lookHintAt,
                                  handler.lookHintSize.x, "drag to look");

    // The two corners' groups, which the handler shrinks together on a short screen. The
    // buttons come after the look area: drawn over it, they take the finger first.
    const Vec2 cluster{kClusterWidth, kClusterHeight};
    // The group sits in the corner with no offset, so its children's positions count from the
    // corner of the layout area.
    engine::GameObject& left = engine::CreateGameObject("LeftCluster", &touch.transform());
    left.AddComponent<engine::RectTransform>().Place({0, 0}, {0, 0}, cluster, {0, 0});
    handler.LeftCluster = &left;
    // The resting stick's top is at 210 + 90 = 300. The hint, 52 high and centred at 345, starts
    // at 319, just above it.
    handler.MoveHint = &HintLabel(left, "MoveHint", {0, 0}, {kStickRest.x, kStickRest.y + 135}, 300,
                                  "drag here to walk");
    engine::GameObject& right = engine::CreateGameObject("RightCluster", &touch.transform());
    right.AddComponent<engine::RectTransform>().Place({1, 0}, {0, 0}, cluster, {1, 0});
    handler.RightCluster = &right;

    engine::TouchButton& use =
        ControlButton(right, "UseBtn", kUsePos, kUseSize, engine::Action::Use, "ui/icon-use");
    handler.UseBtn = &use;
    // Hangs 24 units above the button's top edge and, as its child, moves and scales with it. The
    // text starts empty.
    engine::Text& useLabel =
        W::Label(W::Place(use.gameObject(), "UseLabel", {0.5f, 1}, {0, 24}, {280, 40}), "", 26);
    useLabel.style = engine::Text::Style::Bold;
    handler.UseLabel = &useLabel;

    engine::TouchButton& sprint = ControlButton(right, "SprintBtn", kSprintPos, kButtonSize,
                                                engine::Action::Sprint, "ui/icon-sprint");
    // Sprint is the only button here set to latch.
    sprint.latching = true;
    handler.SprintBtn = &sprint;
    handler.FlashlightBtn = &ControlButton(right, "FlashlightBtn", kFlashlightPos, kButtonSize,
                                           engine::Action::Flashlight, "ui/icon-flashlight", 0.7f);
    handler.LeanLeftBtn = &ControlButton(right, "LeanLeftBtn", kLeanLeftPos, kLeanSize,
                                         engine::Action::LeanLeft, "ui/icon-lean-left");
    handler.LeanRightBtn = &ControlButton(right, "LeanRightBtn", kLeanRightPos, kLeanSize,
                                          engine::Action::LeanRight, "ui/icon-lean-right");
    // Fills the gap between sprint's top (165 + 55 = 220) and the lean buttons' bottom (320 - 48 =
    // 272): 246 plus or minus 26. Moving any of these means moving the hint too.
    handler.UseHint = &HintLabel(right, "UseHint", {1, 0}, {-360, 246}, 220, "tap to use");

    // The handler gets the same numbers the layout was built with; keep both on the shared
    // constants.
    handler.stickRadius = kStickRadius;
    handler.stickRest = kStickRest;
    handler.clusterHeight = kClusterHeight;
    // 64 / 96 is about 0.67, at which the 450-unit group is 300 tall and the use button 100 wide.
    handler.minClusterScale = 64 / kLeanSize;  // the smallest button stays 64 units: 48 dp
    return root;
}

void BuildHurtFeedback(engine::GameObject& screen) {
    PaintIcons();
    engine::GameObject& root = W::Fill(screen, "DamageFeedbackUIHandler");
    auto& feedback = root.AddComponent<game::DamageFeedbackUIHandler>();
    // Makes a full-screen tinted glow that starts hidden and lets touches through to the controls.
    const auto overlay = [&root](const std::string& name, engine::Color color) -> engine::Image& {
        engine::GameObject& o = W::Fill(root, name);
        engine::Image& image = W::Paint(o, color);
        image.sprite.texture = "ui/edge-glow";
        image.raycastTarget = false;
        o.SetActive(false);
        return image;
    };
    feedback.LowHealthVignette = &overlay("LowHealthVignette", {0.32f, 0, 0, 0.55f});
    // Created after the vignette, so the brighter flash is drawn over it.
    feedback.HurtFlash = &overlay("HurtFlash", {0.85f, 0.02f, 0.02f, 0.8f});
    // Sting and heartbeat have separate sources, so each keeps its own volume and one can sound
    // during the other.
    engine::AudioSourceDef sting;
    sting.volume = 0.9f;
    feedback.HurtFx = &root.AddComponent<engine::AudioSource>(sting);
    engine::AudioSourceDef beat;
    beat.volume = 0.75f;
    feedback.HeartbeatFx = &root.AddComponent<engine::AudioSource>(beat);
    feedback.hurtSound = engine::AudioClip::Load("hurt_sting");
    feedback.heartbeatSound = engine::AudioClip::Load("heartbeat");
}

}  // namespace content
