#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace content {

// Shorthands the screens are authored with: canvases, panels, labels and buttons in canvas
// units of the 1280x720 reference layout. The screens share one palette so the menus read as
// one house.
class WidgetBuilder {
  public:
    struct Palette {
        static constexpr engine::Color kNight{0.035f, 0.035f, 0.05f, 1};    // backgrounds
        static constexpr engine::Color kPanel{0.07f, 0.06f, 0.07f, 0.94f};  // dialogs
        static constexpr engine::Color kBone{0.84f, 0.80f, 0.71f, 1};       // titles, labels
        static constexpr engine::Color kAsh{0.55f, 0.53f, 0.50f, 1};        // quieter text
        static constexpr engine::Color kBlood{0.30f, 0.05f, 0.05f, 0.95f};  // main buttons
        static constexpr engine::Color kSoot{0.14f, 0.13f, 0.14f, 0.92f};   // other buttons
        static constexpr engine::Color kVeil{0, 0, 0, 0.65f};               // behind popups
    };

    // Makes `root` a screen-space canvas drawn at `sortingOrder` (higher is on top).
    static void MakeCanvas(engine::GameObject& root, int sortingOrder);
    // A child that fills its parent, inset by `inset` canvas units; no graphic.
    static engine::GameObject& Fill(engine::GameObject& parent, const std::string& name,
                                    float inset = 0);
    // A child of fixed size whose centre sits `position` from the parent's point `anchor`.
    static engine::GameObject& Place(engine::GameObject& parent, const std::string& name,
                                     engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);
    // A plain colour over the object's rectangle; it takes the pointer, so it covers what lies
    // below.
    static engine::Image& Paint(engine::GameObject& object, engine::Color color);
    static engine::Text& Label(engine::GameObject& object, const std::string& text, int fontSize,
                               engine::Color color = Palette::kBone);
    // A button with its label on a child "Text".
    static engine::Button& MakeButton(engine::GameObject& object, const std::string& label,
                                      engine::Color color, int fontSize = 30);
};

}  // namespace content
