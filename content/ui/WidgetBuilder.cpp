/*
 * Builds the object trees of menu screens by creating child objects, adding engine UI components
 * to them and setting their fields. The small helpers each make one object or component, and the
 * larger ones (buttons, dialogs, top bar, coin balance) are composed from them. Sizes come in two
 * forms: a RectTransform alone, or a LayoutElement that tells the surrounding StackLayout how far
 * a child may shrink or grow. No state is kept here between calls; what is built hangs under the
 * parent passed in, and callers get references to the parts they still have to fill or wire up.
 */
#include "content/ui/WidgetBuilder.h"

#include <algorithm>

#include "content/ui/Icons.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"

namespace content {

void WidgetBuilder::MakeCanvas(engine::GameObject& root, int sortingOrder) {
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
}

// The new object gets no LayoutElement, so this suits children of plain rectangles, such as the
// text inside a button, rather than children of a row or column, which come from Item.
engine::GameObject& WidgetBuilder::Fill(engine::GameObject& parent, const std::string& name,
                                        float inset) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.AddComponent<engine::RectTransform>().Stretch(inset);
    return o;
}

engine::GameObject& WidgetBuilder::Place(engine::GameObject& parent, const std::string& name,
                                         engine::Vec2 anchor, engine::Vec2 position,
                                         engine::Vec2 size) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.AddComponent<engine::RectTransform>().Place(anchor, position, size);
    return o;
}

engine::Image& WidgetBuilder::Paint(engine::GameObject& object, engine::Color color) {
    auto& image = object.AddComponent<engine::Image>();
    image.color = color;
    return image;
}

engine::Text& WidgetBuilder::Label(engine::GameObject& object, const std::string& text,
                                   int fontSize, engine::Color color) {
    auto& label = object.AddComponent<engine::Text>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

// The background image goes on the button's own object and the text on a child, because each is a
// separate graphic. The child is inset by 6 units, which keeps the words off the button's edge.
engine::Button& WidgetBuilder::MakeButton(engine::GameObject& object, const std::string& label,
                                          engine::Color color, int fontSize) {
    Paint(object, color);
    auto& button = object.AddComponent<engine::Button>();
    Label(Fill(object, "Text", 6), label, fontSize);
    return button;
}

// Icon and words sit in a horizontal StackLayout on an inset child "Content", so the button object
// itself carries just the background and the Button. With an empty label no "Text" child exists,
// so code that looks for one must allow for that.
engine::Button& WidgetBuilder::IconButton(engine::GameObject& object, const char* icon,
                                          const std::string& label, engine::Color color,
                                          int fontSize) {
    Paint(object, color);
    auto& button = object.AddComponent<engine::Button>();
    engine::GameObject& content = Fill(object, "Content", 6);
    auto& row = content.AddComponent<engine::StackLayout>();
    row.axis = engine::StackLayout::Axis::Horizontal;
    row.spacing = 12;
    row.minSpacing = 6;
    // The icon is a little taller than the text: at font size 30 its side is 39 units, and it may
    // shrink to 32.
    const float side = static_cast<float>(fontSize) * 1.3f;
    engine::GameObject& picture = Item(content, "Icon", {side, side}, {32, 32});
    Icon(picture, icon);
    if (!label.empty()) {
        // The words give way first: on a narrow screen the icon alone says it.
        engine::GameObject& words = Item(content, "Text", {1000, side});
        // Item was called without a minimum and so added no LayoutElement; this call adds it,
        // which is why the GetComponent below can be dereferenced unchecked. The minimum of 0 and
        // the shrink order of 1 let the words yield before the icon, whose order is 0. The width
        // of 1000 is a placeholder that the measured width replaces.
        Size(words, {1000, side}, {0, 0}, 0, 1);
        auto& text = Label(words, label, fontSize);
        text.alignment = engine::Text::Alignment::MiddleLeft;
        text.optional = true;
        // Words as wide as they are; the row stays centred in the button.
        words.GetComponent<engine::LayoutElement>()->preferredSize.x =
            engine::Fonts::Width("", false, fontSize, label) + 4;
    }
    return button;
}

engine::Image& WidgetBuilder::Icon(engine::GameObject& object, const char* icon,
                                   engine::Color color) {
    // Registration has to come before the texture name is used. It runs for each icon made, so it
    // must stand being called repeatedly.
    RegisterIcons();
    auto& image = object.AddComponent<engine::Image>();
    image.sprite.texture = icon;
    image.color = color;
    image.preserveAspect = true;
    // The picture lies on top of the button it decorates, so it must not take the pointer itself.
    image.raycastTarget = false;
    return image;
}

// The margin is handed to the SafeArea and not to the column's padding, so it is measured from the
// screen's usable area. The column's gaps run from kGap down to kMinGap, 16 to 11 units.
engine::GameObject& WidgetBuilder::Safe(engine::GameObject& parent, const std::string& name,
                                        float margin) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.AddComponent<engine::RectTransform>();
    o.AddComponent<engine::SafeArea>().margin = {margin, margin, margin, margin};
    auto& column = o.AddComponent<engine::StackLayout>();
    column.spacing = kGap;
    column.minSpacing = kMinGap;
    return o;
}

engine::GameObject& WidgetBuilder::Column(engine::GameObject& parent, const std::string& name,
                                          float spacing) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.AddComponent<engine::RectTransform>();
    auto& column = o.AddComponent<engine::StackLayout>();
    column.spacing = spacing;
    // The minimum may not exceed the wanted spacing: a spacing of 16 can shrink to 11, while a
    // spacing of 4 stays at 4 instead of being widened to 11.
    column.minSpacing = std::min(spacing, kMinGap);
    return o;
}

// Built as a column and then turned, so both share the same spacing rules.
engine::GameObject& WidgetBuilder::Row(engine::GameObject& parent, const std::string& name,
                                       float spacing) {
    engine::GameObject& o = Column(parent, name, spacing);
    o.GetComponent<engine::StackLayout>()->axis = engine::StackLayout::Axis::Horizontal;
    return o;
}

engine::GameObject& WidgetBuilder::Item(engine::GameObject& parent, const std::string& name,
                                        engine::Vec2 preferred, engine::Vec2 minimum) {
    engine::GameObject& o = engine::CreateGameObject(name, &parent.transform());
    o.AddComponent<engine::RectTransform>().sizeDelta = preferred;
    // With the default minimum of {-1, -1} no LayoutElement is added and the size stands in
    // sizeDelta alone. One axis at 0 or more is enough to add it; the other axis may stay
    // negative, meaning as preferred.
    if (minimum.x >= 0 || minimum.y >= 0) Size(o, preferred, minimum);
    return o;
}

// Reuses the element if the object has one, so it can be called again after Item. Each call writes
// all four fields: leaving out `flexible` or `shrinkOrder` on a second call puts them back to 0.
engine::LayoutElement& WidgetBuilder::Size(engine::GameObject& object, engine::Vec2 preferred,
                                           engine::Vec2 minimum, float flexible, int shrinkOrder) {
    engine::LayoutElement* e = object.GetComponent<engine::LayoutElement>();
    if (!e) e = &object.AddComponent<engine::LayoutElement>();
    e->preferredSize = preferred;
    e->minSize = minimum;
    e->flexible = flexible;
    e->shrinkOrder = shrinkOrder;
    return *e;
}

engine::GameObject& WidgetBuilder::Spacer(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = Item(parent, name, {0, 0});
    // Wants no room of its own and has a flexible share of 1, so it takes up only what its
    // neighbours leave over.
    Size(o, {0, 0}, {0, 0}, 1);
    return o;
}

// Returns the full-screen panel, which is what a caller shows or hides, and hands back the box for
// the content through `dialog`. The veil is painted on the panel, so it also covers the area
// outside the dialog.
engine::GameObject& WidgetBuilder::Modal(engine::GameObject& parent, const std::string& name,
                                         engine::Vec2 preferred, engine::Vec2 minimum,
                                         engine::GameObject*& dialog, engine::Color color,
                                         const std::string& dialogName) {
    engine::GameObject& panel = Fill(parent, name);
    Paint(panel, Palette::kVeil);
    auto& centre = panel.AddComponent<engine::StackLayout>();
    centre.keepTo = engine::StackLayout::Keep::ModalArea;
    centre.SetPadding(kMargin);
    engine::GameObject& box = Column(panel, dialogName);
    Size(box, preferred, minimum);
    box.GetComponent<engine::StackLayout>()->SetPadding(24);
    // Set after SetPadding, which would otherwise overwrite the smaller bottom padding.
    box.GetComponent<engine::StackLayout>()->padding.bottom = 20;
    Paint(box, color);
    dialog = &box;
    return panel;
}

engine::GameObject& WidgetBuilder::TopBar(engine::GameObject& area, const std::string& title,
                                          engine::Button*& back) {
    engine::GameObject& bar = Row(area, "TopBar");
    // The width of 10000 is far beyond any canvas and the minimum is 0, so the bar shrinks to
    // whatever width the area has. Its height may go from 76 down to kTouch, the least a finger
    // needs.
    Size(bar, {10000, 76}, {0, kTouch});
    back = &IconButton(Item(bar, "BackBtn", {200, 76}, {kTouch, kTouch}), icons::kBack, "BACK",
                       Palette::kSoot);
    back->backAction = true;  // Escape and the controller's east button go back
    engine::GameObject& heading = Item(bar, "Title", {700, 76});
    // The title takes the spare width (flexible 1) and is also the first to shrink (order 1), down
    // to nothing, so the back button keeps its touch size on a narrow screen.
    Size(heading, {700, 76}, {0, kTouch}, 1, 1);
    Label(heading, title, 52).optional = true;
    return bar;
}

// Turns `object` itself into the row, so it must not already carry a layout. The returned text
// starts at "0" until the caller or a balance label updates it.
engine::Text& WidgetBuilder::Balance(engine::GameObject& object, int fontSize) {
    auto& row = object.AddComponent<engine::StackLayout>();
    row.axis = engine::StackLayout::Axis::Horizontal;
    row.spacing = 10;
    row.minSpacing = 6;
    const float side = static_cast<float>(fontSize) * 1.1f;
    Icon(Item(object, "Coin", {side, side}, {28, 28}), icons::kCoin, {0.93f, 0.74f, 0.25f, 1});
    engine::GameObject& number = Item(object, "CurrencyText", {fontSize * 3.2f, side * 1.2f});
    // Sizes follow the font: at 36 the number wants 115.2 by 47.5 units and may shrink to 80 by
    // 39.6.
    Size(number, {fontSize * 3.2f, side * 1.2f}, {80, side});
    engine::Text& text = Label(number, "0", fontSize);
    text.alignment = engine::Text::Alignment::MiddleLeft;
    return text;
}

}  // namespace content
