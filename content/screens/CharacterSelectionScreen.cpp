#include "content/screens/CharacterSelectionScreen.h"

#include <memory>
#include <string>
#include <vector>

#include "content/objects/Primitive.h"
#include "content/ui/Icons.h"
#include "content/ui/WidgetBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"
#include "game/ads/SimpleRewardedVideoHandler.h"
#include "game/menus/CharacterSelectionUIHandler.h"
#include "game/menus/CurrenyUpdateUIHandler.h"
#include "game/menus/SelectedCharacterTraits.h"

namespace content {

using W = WidgetBuilder;

namespace {

// Far below the houses, so a level's lights and fog never reach it.
constexpr engine::Vec3 kStagePosition{0, -200, 0};

// How one character is drawn: their figure (tools/models/person.py, 1.8 m tall) at their own
// height, and the one thing that tells them apart.
struct Figure {
    const char* name;
    const char* info;
    int price;  // coins, as the wallet charges them
    const char* model;
    float height;  // scale of the whole figure
    enum class Extra { None, Lamp, Hood, Hat, Cross } extra;
};

const std::vector<Figure>& Figures() {
    static const std::vector<Figure> figures = {
        {"Daniel", "A night watchman who took one shift too many. Steady hands, a steady torch.",
         100, "person_daniel", 1.0f, Figure::Extra::Lamp},
        {"Mira", "She grew up two streets from the first house and never believed the stories.",
         400, "person_mira", 0.93f, Figure::Extra::Hood},
        {"Father Amos", "A priest who stopped praying aloud. He still carries the cross.", 800,
         "person_amos", 1.04f, Figure::Extra::Cross},
        {"Inspector Hale", "Twenty years of missing children, and every file led to a house.", 1500,
         "person_hale", 1.06f, Figure::Extra::Hat},
        {"The Caretaker", "Nobody hired him. He has the keys to every door and no shadow.", 3000,
         "person_caretaker", 1.12f, Figure::Extra::None},
    };
    return figures;
}

std::shared_ptr<engine::AnimatorController> StandingController() {
    auto c = std::make_shared<engine::AnimatorController>("CharacterStanding");
    c->AddState({"Idle", 2.0f});
    return c;
}

// A standing figure about 1.8 m tall at its scale 1, feet on the stage, facing the camera (-Z).
engine::GameObject& BuildFigure(engine::GameObject& stage, int index, const Figure& f) {
    using Shape = engine::MeshRenderer::Shape;
    engine::GameObject& root = engine::CreateGameObject(
        "CharacterObjectReference" + std::to_string(index), &stage.transform());
    root.transform().SetLocalScale({f.height, f.height, f.height});
    // The model faces +Z: turned round to the camera, breathing.
    engine::GameObject& body = engine::CreateGameObject("Body", &root.transform());
    body.transform().SetLocalRotation(engine::math::AngleAxis(180, engine::math::kUp));
    body.AddComponent<engine::Animator>().SetController(StandingController());
    body.AddComponent<engine::SkinnedMeshRenderer>().model = f.model;
    switch (f.extra) {
        case Figure::Extra::Lamp:
            Primitive(root, "Lamp", Shape::Cylinder, {0.3f, 0.74f, -0.04f}, {0.1f, 0.08f, 0.1f},
                      {0.9f, 0.8f, 0.5f, 1}, {0.9f, 0.75f, 0.4f, 1});
            break;
        case Figure::Extra::Hood:
            Primitive(root, "Hood", Shape::Sphere, {0, 1.71f, 0.07f}, {0.27f, 0.31f, 0.28f},
                      {0.45f, 0.10f, 0.12f, 1});
            break;
        case Figure::Extra::Cross:
            Primitive(root, "CrossUpright", Shape::Box, {0, 1.28f, -0.125f}, {0.03f, 0.16f, 0.02f},
                      {0.8f, 0.7f, 0.3f, 1});
            Primitive(root, "CrossBar", Shape::Box, {0, 1.31f, -0.125f}, {0.1f, 0.03f, 0.02f},
                      {0.8f, 0.7f, 0.3f, 1});
            break;
        case Figure::Extra::Hat:
            Primitive(root, "HatBrim", Shape::Cylinder, {0, 1.78f, 0}, {0.36f, 0.01f, 0.36f},
                      {0.18f, 0.15f, 0.12f, 1});
            Primitive(root, "HatCrown", Shape::Cylinder, {0, 1.84f, 0}, {0.22f, 0.06f, 0.22f},
                      {0.18f, 0.15f, 0.12f, 1});
            break;
        case Figure::Extra::None:
            // The caretaker's eyes glow.
            Primitive(root, "Glow", Shape::Sphere, {0, 1.675f, -0.1f}, {0.12f, 0.02f, 0.01f},
                      {0.5f, 0.9f, 0.7f, 1}, {0.4f, 0.9f, 0.6f, 1});
            break;
    }
    return root;
}

void BuildStageSet(engine::GameObject& stage) {
    using Shape = engine::MeshRenderer::Shape;
    Primitive(stage, "Floor", Shape::Cylinder, {0, -0.05f, 0}, {3.2f, 0.05f, 3.2f},
              {0.16f, 0.12f, 0.10f, 1});
    // The camera steps back as far as a small screen needs: the ground and the wall behind go
    // on past the edges of any view.
    Primitive(stage, "Ground", Shape::Box, {0, -0.12f, 0}, {60, 0.1f, 60},
              {0.05f, 0.04f, 0.04f, 1});
    Primitive(stage, "BackWall", Shape::Box, {0, 8, 2}, {60, 20, 0.1f}, {0.08f, 0.07f, 0.08f, 1});

    engine::GameObject& key = engine::CreateGameObject("KeyLight", &stage.transform());
    key.transform().SetLocalPosition({-1.2f, 3, -1.6f});
    key.transform().SetLocalRotation(engine::math::LookRotation({0.4f, -0.8f, 0.55f}));
    auto& spot = key.AddComponent<engine::Light>();
    spot.type = engine::Light::Type::Spot;
    spot.color = {1, 0.88f, 0.7f, 1};
    spot.intensity = 2.2f;
    spot.range = 8;
    spot.spotAngle = 50;

    engine::GameObject& rim = engine::CreateGameObject("RimLight", &stage.transform());
    rim.transform().SetLocalPosition({1.4f, 2.2f, 1.2f});
    auto& fill = rim.AddComponent<engine::Light>();
    fill.color = {0.45f, 0.55f, 0.8f, 1};
    fill.intensity = 0.9f;
    fill.range = 5;
}

}  // namespace

// Back, the title and the balance across the top; the arrows at the sides with the name and
// the story left of the figure, who stands in the middle of the screen; the price and the one
// thing to do (buy, or choose) along the bottom, beside a video for coins.
engine::GameObject& BuildCharacterSelectionScreen(engine::GameObject& screen) {
    engine::GameObject& characters = W::Fill(screen, "Character Selection");
    auto& handler = characters.AddComponent<game::CharacterSelectionUIHandler>();
    const engine::Ref<game::CharacterSelectionUIHandler> self = &handler;
    engine::GameObject& area = W::Safe(characters, "Layout");

    engine::Button* back = nullptr;
    engine::GameObject& bar = W::TopBar(area, "CHARACTERS", back);
    handler.BackBtn = back;
    // The balance, and below a video for coins to buy with.
    engine::GameObject& balance = W::Item(bar, "CurrenyUpdateUIHandler", {220, 76});
    W::Size(balance, {220, 76}, {150, W::kTouch});
    balance.AddComponent<game::CurrenyUpdateUIHandler>().CurrencyText = &W::Balance(balance, 36);

    engine::GameObject& stage = W::Row(area, "Stage", 24);
    W::Size(stage, {10000, 400}, {0, W::kTouch}, 1);
    // The arrows keep their places when one of them hides at the end of the list.
    handler.LeftBtn = &W::IconButton(
        W::Fill(W::Item(stage, "LeftSlot", {96, 120}, {W::kTouch, W::kTouch}), "LeftBtn"),
        icons::kBack, "", W::Palette::kSoot, 48);
    engine::GameObject& about = W::Column(stage, "About", 8);
    W::Size(about, {400, 300}, {110, W::kTouch}, 0, 1);
    about.GetComponent<engine::StackLayout>()->crossAlign = 0;
    engine::GameObject& name = W::Item(about, "CharacterName", {400, 60}, {110, 34});
    handler.CharacterName = &W::Label(name, "", 40);
    handler.CharacterName->alignment = engine::Text::Alignment::MiddleLeft;
    engine::GameObject& story = W::Item(about, "CharacterInfo", {400, 200});
    W::Size(story, {400, 200}, {110, 0}, 0, 1);
    engine::Text& info = W::Label(story, "", 24, W::Palette::kAsh);
    info.alignment = engine::Text::Alignment::UpperLeft;
    info.optional = true;  // the name says who it is when there is no room for the story
    handler.CharacterInfo = &info;
    // Where the figure stands, in the middle, seen through the stage's camera: kept free, as
    // tall as the row; the camera frames the figure in it.
    engine::GameObject& figure = W::Spacer(stage, "Figure");
    W::Size(figure, {190, 100000}, {190, 0}, 1);
    handler.FigureArea = &figure;
    handler.RightBtn = &W::IconButton(
        W::Fill(W::Item(stage, "RightSlot", {96, 120}, {W::kTouch, W::kTouch}), "RightBtn"),
        icons::kNext, "", W::Palette::kSoot, 48);

    engine::GameObject& deal = W::Row(area, "Deal", 24);
    // The price tag: the coin price and, beside it, the buy button (or, once bought, choose).
    engine::GameObject& tag = W::Item(deal, "PriceTag", {240, 76}, {150, W::kTouch});
    W::Paint(tag, W::Palette::kPanel);
    handler.CharacterCost = &W::Balance(tag, 34);
    tag.GetComponentInChildren<engine::Text>(true)->gameObject().SetName("CharacterCost");
    handler.UnlockCharacterBtn = &W::MakeButton(
        W::Item(deal, "UnlockCharacterBtn", {300, 88}, {140, 72}), "BUY", W::Palette::kBlood, 36);
    handler.SelectBtn = &W::MakeButton(W::Item(deal, "SelectBtn", {300, 88}, {140, 72}), "CHOOSE",
                                       W::Palette::kBlood, 36);
    handler.UnlockCharacterBtn->focusFirst = handler.SelectBtn->focusFirst = true;
    engine::Button& rewarded =
        W::IconButton(W::Item(deal, "RewardedBtn", {300, 76}, {W::kTouch, W::kTouch}), icons::kFilm,
                      "COINS", W::Palette::kSoot, 26);
    auto& video = rewarded.gameObject().AddComponent<game::SimpleRewardedVideoHandler>();
    video.CurrentRewardedVideoAction = "CharacterCoins";
    video.RewardedAction.Add([self] {
        if (self) self->RewardedVideoCompleteAction();
    });

    characters.SetActive(false);
    return characters;
}

engine::GameObject& BuildCharacterStage() {
    engine::GameObject& holder = engine::CreateGameObject("SelectedCharacterTraits");
    auto& traits = holder.AddComponent<game::SelectedCharacterTraits>();

    engine::GameObject& stage = engine::CreateGameObject("CharacterSelection", &holder.transform());
    stage.transform().SetPosition(kStagePosition);
    BuildStageSet(stage);
    const std::vector<Figure>& figures = Figures();
    for (size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        engine::GameObject& model = BuildFigure(stage, static_cast<int>(i), f);
        // The stage shows character 0 when it first opens; the screen switches the rest.
        model.SetActive(i == 0);
        traits._CharacterAttributes.push_back({f.name, f.info, f.price, &model});
    }

    engine::GameObject& camera = engine::CreateGameObject("SelectionCamera", &stage.transform());
    // Placed every frame by the screen, to frame the figure in the free part of the screen.
    camera.transform().SetLocalPosition({0, 1.0f, -5.5f});
    auto& view = camera.AddComponent<engine::Camera>();
    view.depth = 10;  // above any other camera while the screen shows
    view.fieldOfView = 40;
    view.clearColor = {0.02f, 0.02f, 0.03f, 1};
    camera.SetActive(false);
    traits.SelectionCamera = &camera;

    stage.SetActive(false);
    return stage;
}

}  // namespace content
