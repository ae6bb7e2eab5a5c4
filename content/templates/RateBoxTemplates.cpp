/*
 * Describes the rate prompt as templates: the RateBox object with its settings, one panel per
 * style, and the canvas and event system that go with them. The panels share one builder,
 * BuildPanel, which takes sizes and colours from a Look and hands the widgets it makes to a
 * RateBoxUI on the panel's root. RegisterRateBoxTemplates puts the panels, the canvas and the
 * event system into the named resources; the RateBox template is not among them and comes from its
 * own function.
 */
#include "content/templates/RateBoxTemplates.h"

#include <string>

#include "content/ui/Icons.h"
#include "content/ui/WidgetBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"
#include "game/rating/RateBox.h"
#include "game/rating/RateBoxUI.h"

namespace content {

using W = WidgetBuilder;
using engine::Color;
using engine::Vec2;

namespace {

constexpr float kCloseSeconds = 0.25f;  // the closing animation

// What tells the three looks apart.
struct Look {
    Vec2 dialogSize;
    Color dialog;
    Color titleColor;
    Color textColor;
    Color rateColor;
    Color otherColor;
    // Used twice: the star icons are built in this colour, and RateBoxUI gets it as EmptyColor.
    Color emptyStar;
    Color filledStar;
    float starSize;
    int titleSize, messageSize;
};

// RateBoxUI03 breaks out to the return below the switch, so a value with no case of its own gets
// that wide card as well. With no default label, compilers can still warn when a new style is
// missing here.
Look LookOf(game::RateBoxes style) {
    switch (style) {
        case game::RateBoxes::RateBoxUI01:
            // Parchment card: dark ink, gold stars.
            return {.dialogSize = {760, 440},
                    .dialog = {0.80f, 0.76f, 0.66f, 1},
                    .titleColor = {0.12f, 0.08f, 0.06f, 1},
                    .textColor = {0.25f, 0.20f, 0.16f, 1},
                    .rateColor = {0.30f, 0.05f, 0.05f, 1},
                    .otherColor = {0.40f, 0.36f, 0.30f, 1},
                    .emptyStar = {0.55f, 0.50f, 0.42f, 1},
                    .filledStar = {0.85f, 0.55f, 0.10f, 1},
                    .starSize = 80,
                    .titleSize = 42,
                    .messageSize = 28};
        case game::RateBoxes::RateBoxUI02:
            // The house at night: blood-red stars.
            return {.dialogSize = {760, 460},
                    .dialog = W::Palette::kPanel,
                    .titleColor = W::Palette::kBone,
                    .textColor = W::Palette::kAsh,
                    .rateColor = W::Palette::kBlood,
                    .otherColor = W::Palette::kSoot,
                    .emptyStar = {0.26f, 0.24f, 0.24f, 1},
                    .filledStar = {0.80f, 0.14f, 0.12f, 1},
                    .starSize = 84,
                    .titleSize = 44,
                    .messageSize = 28};
        case game::RateBoxes::RateBoxUI03:
            break;
    }
    // A wide, low card in cold colours.
    return {.dialogSize = {1100, 380},
            .dialog = {0.05f, 0.06f, 0.09f, 1},
            .titleColor = W::Palette::kBone,
            .textColor = W::Palette::kAsh,
            .rateColor = {0.10f, 0.25f, 0.30f, 1},
            .otherColor = W::Palette::kSoot,
            .emptyStar = {0.25f, 0.27f, 0.30f, 1},
            .filledStar = {0.90f, 0.80f, 0.35f, 1},
            .starSize = 76,
            .titleSize = 36,
            .messageSize = 26};
}

// Makes a button with an empty caption and reports the caption's Text through `label`. It looks
// for a child named "Text", so it depends on MakeButton using that name; without such a child
// `label` keeps the value it came in with.
engine::Button& NamedButton(engine::GameObject& row, const std::string& name, Vec2 size,
                            Color color, engine::Text*& label, int fontSize) {
    auto& button = W::MakeButton(W::Item(row, name, size, {100, W::kTouch}), "", color, fontSize);
    if (engine::Transform* t = button.transform().Find("Text"))
        label = t->gameObject().GetComponent<engine::Text>();
    return button;
}

// The veil over the whole screen dims what is behind and holds its taps; on it the opaque
// dialog, its first child: the title and the message, five stars, and the three buttons with
// rate, the one to press, in the middle.
void BuildPanel(engine::GameObject& root, game::RateBoxes style) {
    const Look look = LookOf(style);
    root.AddComponent<engine::RectTransform>().Stretch();
    W::Paint(root, W::Palette::kVeil);
    auto& centre = root.AddComponent<engine::StackLayout>();
    centre.keepTo = engine::StackLayout::Keep::ModalArea;
    centre.SetPadding(W::kMargin);

    engine::GameObject& dialog = W::Column(root, "Dialog", 14);
    W::Size(dialog, look.dialogSize, {320, 3 * W::kTouch + 2 * 30 + 80});
    dialog.GetComponent<engine::StackLayout>()->SetPadding(24);
    W::Paint(dialog, look.dialog);

    auto& ui = root.AddComponent<game::RateBoxUI>();
    // In a dialog 760 wide the title asks for 700; the padding of 24 on both sides leaves 712, so
    // it fits with 12 to spare.
    auto& title = W::Label(W::Item(dialog, "Title", {look.dialogSize.x - 60, 60}, {200, 34}), "",
                           look.titleSize, look.titleColor);
    title.style = engine::Text::Style::Bold;
    ui.TitleText = &title;
    engine::GameObject& message = W::Item(dialog, "Message", {look.dialogSize.x - 60, 60});
    W::Size(message, {look.dialogSize.x - 60, 60}, {200, 30}, 0, 1);
    ui.MessageText = &W::Label(message, "", look.messageSize, look.textColor);

    // Stars a finger can hit, drawn as stars.
    engine::GameObject& row = W::Row(dialog, "Stars", 14);
    // Names count from one and the array from zero: "Star1" goes to StarImages[0], "Star5" to
    // StarImages[4].
    for (int i = 0; i < 5; ++i) {
        engine::GameObject& star = W::Item(row, "Star" + std::to_string(i + 1),
                                           {look.starSize, look.starSize}, {W::kTouch, W::kTouch});
        auto& image = W::Icon(star, icons::kStar, look.emptyStar);
        // The star's Button needs a graphic that takes taps, and the icon is the one made for it
        // here.
        image.raycastTarget = true;
        star.AddComponent<engine::Button>();
        ui.StarImages[static_cast<size_t>(i)] = &image;
    }
    ui.EmptyColor = look.emptyStar;
    ui.FilledColor = look.filledStar;

    engine::GameObject& buttons = W::Row(dialog, "Buttons", 16);
    // One variable serves all three calls, so each caption has to be stored before the next call
    // overwrites it.
    engine::Text* label = nullptr;
    ui.LaterButton = &NamedButton(buttons, "LaterButton", {200, 72}, look.otherColor, label, 26);
    ui.LaterText = label;
    ui.RateButton = &NamedButton(buttons, "RateButton", {260, 80}, look.rateColor, label, 32);
    ui.RateText = label;
    ui.OptOutButton = &NamedButton(buttons, "OptOutButton", {200, 72}, look.otherColor, label, 26);
    ui.OptOutText = label;
    ui.RateButton->focusFirst = true;
    ui.LaterButton->backAction = true;  // Escape: ask again later

    // The controller is built from kCloseSeconds, so the length of the closing animation is set in
    // one place.
    ui.Animator =
        &root.AddComponent<engine::Animator>(game::RateBoxUI::ClosingController(kCloseSeconds));
    ui.Animator->uiClock = true;  // it may close over a level slowed by the game speed
}

}  // namespace

engine::TemplateRef RateBoxTemplate() {
    return engine::MakeTemplate("RateBox", [](engine::GameObject& root) {
        auto& box = root.AddComponent<game::RateBox>();
        box.showOnAlternateSessions = true;
        box.alternateSessionCount = 2;
        box.delayAfterLaunch = 0.5f;
        box.displayOnLaunch = true;
        box.refreshCountEverySession = false;
        box.customEventCount = 5;
        box.requireInternetConnection = true;
        box.minRatingToPublish = 4;
        box.toEmail = "feedback@hollowhouse.example";
        box.subject = "Hollow House feedback";
        box.text = "Tell us what would make the game better:";
        box.includeGivenRating = true;
        box.title = "Enjoying Hollow House?";
        box.message = "Tap a star to rate it.";
        box.rateButton = "Rate";
        box.postponeButton = "Later";
        box.optOutButton = "Never";
        box.postponeCooldownInMinutes = 60;
        box.showAfterUpdateOnAndroid = true;
        // Has to be one of the styles that RegisterRateBoxTemplates registers, since a panel's
        // template is named after its style.
        box.rateBoxStyles = game::RateBoxes::RateBoxUI02;
    });
}

// The same value picks both the template's name and its look, so the two cannot drift apart.
// `style` is captured by value because the builder may outlive this call.
engine::TemplateRef RateBoxUITemplate(game::RateBoxes style) {
    return engine::MakeTemplate(game::TemplateNameOf(style),
                                [style](engine::GameObject& root) { BuildPanel(root, style); });
}

// Order 0 lies below the dialog popup's 50 and the loading screen's 100, so both cover a panel
// shown on this canvas.
engine::TemplateRef CanvasTemplate() {
    return engine::MakeTemplate("Canvas", [](engine::GameObject& root) { W::MakeCanvas(root, 0); });
}

engine::TemplateRef EventSystemTemplate() {
    return engine::MakeTemplate(
        "EventSystem", [](engine::GameObject& root) { root.AddComponent<engine::EventSystem>(); });
}

// The styles are listed by hand: a new one needs an entry here and, unless the wide card suits it,
// a case in LookOf.
void RegisterRateBoxTemplates() {
    engine::Resources::Register(CanvasTemplate());
    engine::Resources::Register(EventSystemTemplate());
    for (auto style :
         {game::RateBoxes::RateBoxUI01, game::RateBoxes::RateBoxUI02, game::RateBoxes::RateBoxUI03})
        engine::Resources::Register(RateBoxUITemplate(style));
}

}  // namespace content
