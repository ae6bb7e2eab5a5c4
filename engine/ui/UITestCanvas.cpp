/*
 * Builds the demo canvas in code and registers it as a template under the class's name. Build
 * hangs every widget off the root: Add makes an object at a given anchor, offset, size and pivot,
 * and Label puts a text over its parent's whole rectangle. The two buttons share one text, which
 * the click handlers reach through a Ref.
 */
#include "engine/ui/UITestCanvas.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

GameObject& Add(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                Vec2 pivot) {
    GameObject& o = CreateGameObject(name, &parent.transform());
    o.AddComponent<RectTransform>().Place(anchor, pos, size, pivot);
    return o;
}

// Stretches over the parent instead of taking a place of its own, so a caption follows the size of
// the button it is put on.
Text& Label(GameObject& parent, const char* name, const std::string& text, int size) {
    GameObject& o = CreateGameObject(name, &parent.transform());
    o.AddComponent<RectTransform>().Stretch();
    Text& t = o.AddComponent<Text>();
    t.SetText(text);
    t.fontSize = size;
    t.color = {0.05f, 0.05f, 0.05f, 1};
    return t;
}

void Build(GameObject& root) {
    root.AddComponent<Canvas>().sortingOrder = 50;
    struct Corner {
        const char* name;
        Vec2 anchor, pos;
        Color color;
    };
    const Corner corners[] = {
        {"TopLeftMarker", {0, 1}, {20, -20}, {1, 0, 0, 1}},
        {"TopRightMarker", {1, 1}, {-20, -20}, {0, 1, 0, 1}},
        {"BottomLeftMarker", {0, 0}, {20, 20}, {0, 0, 1, 1}},
        {"BottomRightMarker", {1, 0}, {-20, 20}, {1, 1, 0, 1}},
    };
    // The anchor serves as the pivot too, so the offset runs from the canvas corner to the
    // marker's matching corner. With a centred pivot, a 120x80 marker at {20, 20} would hang 40
    // units over the side and 20 over the bottom.
    for (const Corner& c : corners)
        Add(root, c.name, c.anchor, c.pos, {120, 80}, c.anchor).AddComponent<Image>().color =
            c.color;

    GameObject& button = Add(root, "TestButton", {0.5f, 0.5f}, {0, 0}, {240, 90}, {0.5f, 0.5f});
    button.AddComponent<Image>().color = {0.9f, 0.9f, 0.9f, 1};
    Button& b = button.AddComponent<Button>();
    Label(button, "TestButtonLabel", "Press", 36);
    GameObject& clicks = Add(root, "TestClicks", {0.5f, 0.5f}, {0, 90}, {240, 60}, {0.5f, 0.5f});
    Text& counter = clicks.AddComponent<Text>();
    counter.SetText("0");
    counter.fontSize = 40;
    // The handlers outlive this function, so they hold a Ref and check it for null before each
    // use.
    Ref<Text> counterRef = &counter;
    // The count lives on the heap because the handler needs it after Build returns, and copies of
    // the lambda then share one number. The first click shows "1".
    auto count = std::make_shared<int>(0);
    b.onClick.Add([counterRef, count] {
        if (Text* t = counterRef.get()) t->SetText(std::to_string(++*count));
    });

    GameObject& disabled =
        Add(root, "TestDisabledButton", {0.5f, 0.5f}, {320, 0}, {240, 90}, {0.5f, 0.5f});
    disabled.AddComponent<Image>().color = {0.9f, 0.9f, 0.9f, 1};
    Button& d = disabled.AddComponent<Button>();
    d.SetInteractable(false);
    Label(disabled, "TestDisabledLabel", "Disabled", 32);
    // Shows up any click that gets through despite the disabled state. The count is kept apart
    // from the text, so the next press of the working button puts the number back.
    d.onClick.Add([counterRef] {
        if (Text* t = counterRef.get()) t->SetText("disabled button clicked");
    });

    GameObject& label = Add(root, "TestLabel", {0.5f, 1}, {0, -40}, {600, 70}, {0.5f, 1});
    Text& title = label.AddComponent<Text>();
    title.SetText("Hollow House");
    title.fontSize = 48;
    title.style = Text::Style::Bold;

    // The bottom row shares the height 140 and is placed by centres: the toggle spans x -325 to
    // -275, the slider -200 to 200 and the dropdown 210 to 430, so none overlap.
    GameObject& slider = Add(root, "TestSlider", {0.5f, 0}, {0, 140}, {400, 40}, {0.5f, 0.5f});
    slider.AddComponent<Slider>().SetValueWithoutNotify(0.5f);
    GameObject& toggle = Add(root, "TestToggle", {0.5f, 0}, {-300, 140}, {50, 50}, {0.5f, 0.5f});
    toggle.AddComponent<Toggle>();
    GameObject& drop = Add(root, "TestDropdown", {0.5f, 0}, {320, 140}, {220, 50}, {0.5f, 0.5f});
    drop.AddComponent<Image>().color = {0.2f, 0.2f, 0.22f, 1};
    drop.AddComponent<Dropdown>().options = {"Ultra", "High", "Low"};
}

}  // namespace

void UITestCanvas::Register() {
    Resources::Register(MakeTemplate(kName, Build));
}

}  // namespace engine
