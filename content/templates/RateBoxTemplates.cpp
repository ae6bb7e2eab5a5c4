#include "content/templates/RateBoxTemplates.h"

#include <string>

#include "content/ui/WidgetBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
    Color emptyStar;
    Color filledStar;
    float starSize;
    // Centres, from the dialog's centre, canvas units.
    Vec2 title, message, stars, rate, later, optOut;
    Vec2 rateSize, otherSize;
    int titleSize, messageSize;
};

Look LookOf(game::RateBoxes style) {
    switch (style) {
        case game::RateBoxes::RateBoxUI01:
            // Parchment card: dark ink, the three buttons in one row.
            return {.dialogSize = {760, 440},
                    .dialog = {0.80f, 0.76f, 0.66f, 0.97f},
                    .titleColor = {0.12f, 0.08f, 0.06f, 1},
                    .textColor = {0.25f, 0.20f, 0.16f, 1},
                    .rateColor = {0.30f, 0.05f, 0.05f, 0.95f},
                    .otherColor = {0.40f, 0.36f, 0.30f, 0.95f},
                    .emptyStar = {0.55f, 0.50f, 0.42f, 1},
                    .filledStar = {0.85f, 0.55f, 0.10f, 1},
                    .starSize = 72,
                    .title = {0, 160},
                    .message = {0, 95},
                    .stars = {0, 5},
                    .rate = {-240, -150},
                    .later = {0, -150},
                    .optOut = {240, -150},
                    .rateSize = {210, 70},
                    .otherSize = {210, 70},
                    .titleSize = 42,
                    .messageSize = 28};
        case game::RateBoxes::RateBoxUI02:
            // The house at night: a wide rate button, later and never below it.
            return {.dialogSize = {720, 540},
                    .dialog = W::Palette::kPanel,
                    .titleColor = W::Palette::kBone,
                    .textColor = W::Palette::kAsh,
                    .rateColor = W::Palette::kBlood,
                    .otherColor = W::Palette::kSoot,
                    .emptyStar = {0.22f, 0.20f, 0.20f, 1},
                    .filledStar = {0.75f, 0.12f, 0.10f, 1},
                    .starSize = 80,
                    .title = {0, 210},
                    .message = {0, 145},
                    .stars = {0, 45},
                    .rate = {0, -85},
                    .later = {-160, -195},
                    .optOut = {160, -195},
                    .rateSize = {520, 80},
                    .otherSize = {250, 64},
                    .titleSize = 44,
                    .messageSize = 28};
        case game::RateBoxes::RateBoxUI03:
            break;
    }
    // A low strip across the screen: words on the left, stars in the middle, buttons right.
    return {.dialogSize = {1180, 240},
            .dialog = {0.05f, 0.06f, 0.09f, 0.96f},
            .titleColor = W::Palette::kBone,
            .textColor = W::Palette::kAsh,
            .rateColor = {0.10f, 0.25f, 0.30f, 0.95f},
            .otherColor = W::Palette::kSoot,
            .emptyStar = {0.25f, 0.27f, 0.30f, 1},
            .filledStar = {0.90f, 0.80f, 0.35f, 1},
            .starSize = 64,
            .title = {-380, 50},
            .message = {-380, -30},
            .stars = {40, 0},
            .rate = {440, 60},
            .later = {440, -10},
            .optOut = {440, -75},
            .rateSize = {220, 60},
            .otherSize = {220, 54},
            .titleSize = 34,
            .messageSize = 24};
}

engine::Button& NamedButton(engine::GameObject& dialog, const std::string& name, Vec2 at, Vec2 size,
                            Color color, engine::Text*& label, int fontSize) {
    auto& button =
        W::MakeButton(W::Place(dialog, name, {0.5f, 0.5f}, at, size), "", color, fontSize);
    if (engine::Transform* t = button.transform().Find("Text"))
        label = t->gameObject().GetComponent<engine::Text>();
    return button;
}

void BuildPanel(engine::GameObject& root, game::RateBoxes style) {
    const Look look = LookOf(style);
    root.AddComponent<engine::RectTransform>().Stretch();
    W::Paint(root, W::Palette::kVeil);  // holds the taps off the screens below

    // The first child: the dialog that takes the panel's scale.
    engine::GameObject& dialog = W::Place(root, "Dialog", {0.5f, 0.5f}, {0, 0}, look.dialogSize);
    W::Paint(dialog, look.dialog);

    auto& ui = root.AddComponent<game::RateBoxUI>();
    const float textWidth = style == game::RateBoxes::RateBoxUI03 ? 380 : look.dialogSize.x - 80;
    auto& title = W::Label(W::Place(dialog, "Title", {0.5f, 0.5f}, look.title, {textWidth, 60}), "",
                           look.titleSize, look.titleColor);
    title.style = engine::Text::Style::Bold;
    ui.TitleText = &title;
    ui.MessageText =
        &W::Label(W::Place(dialog, "Message", {0.5f, 0.5f}, look.message, {textWidth, 70}), "",
                  look.messageSize, look.textColor);

    engine::GameObject& row =
        W::Place(dialog, "Stars", {0.5f, 0.5f}, look.stars, {look.starSize * 5.6f, look.starSize});
    for (int i = 0; i < 5; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * look.starSize * 1.15f;
        engine::GameObject& star = W::Place(row, "Star" + std::to_string(i + 1), {0.5f, 0.5f},
                                            {x, 0}, {look.starSize, look.starSize});
        auto& image = W::Paint(star, look.emptyStar);
        star.AddComponent<engine::Button>();
        ui.StarImages[static_cast<size_t>(i)] = &image;
    }
    ui.EmptyColor = look.emptyStar;
    ui.FilledColor = look.filledStar;

    engine::Text* label = nullptr;
    ui.RateButton =
        &NamedButton(dialog, "RateButton", look.rate, look.rateSize, look.rateColor, label, 32);
    ui.RateText = label;
    ui.LaterButton =
        &NamedButton(dialog, "LaterButton", look.later, look.otherSize, look.otherColor, label, 26);
    ui.LaterText = label;
    ui.OptOutButton = &NamedButton(dialog, "OptOutButton", look.optOut, look.otherSize,
                                   look.otherColor, label, 26);
    ui.OptOutText = label;

    ui.Animator =
        &root.AddComponent<engine::Animator>(game::RateBoxUI::ClosingController(kCloseSeconds));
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
        box.rateBoxStyles = game::RateBoxes::RateBoxUI02;
    });
}

engine::TemplateRef RateBoxUITemplate(game::RateBoxes style) {
    return engine::MakeTemplate(game::TemplateNameOf(style),
                                [style](engine::GameObject& root) { BuildPanel(root, style); });
}

engine::TemplateRef CanvasTemplate() {
    return engine::MakeTemplate("Canvas", [](engine::GameObject& root) { W::MakeCanvas(root, 0); });
}

engine::TemplateRef EventSystemTemplate() {
    return engine::MakeTemplate(
        "EventSystem", [](engine::GameObject& root) { root.AddComponent<engine::EventSystem>(); });
}

void RegisterRateBoxTemplates() {
    engine::Resources::Register(CanvasTemplate());
    engine::Resources::Register(EventSystemTemplate());
    for (auto style :
         {game::RateBoxes::RateBoxUI01, game::RateBoxes::RateBoxUI02, game::RateBoxes::RateBoxUI03})
        engine::Resources::Register(RateBoxUITemplate(style));
}

}  // namespace content
