#include "content/ui/WidgetBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

void WidgetBuilder::MakeCanvas(engine::GameObject& root, int sortingOrder) {
    root.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
}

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

engine::Button& WidgetBuilder::MakeButton(engine::GameObject& object, const std::string& label,
                                          engine::Color color, int fontSize) {
    Paint(object, color);
    auto& button = object.AddComponent<engine::Button>();
    Label(Fill(object, "Text"), label, fontSize);
    return button;
}

}  // namespace content
