#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class LayoutElement;
class StackLayout;
class Text;
}  // namespace engine

namespace content {

// Shorthands the screens are authored with: canvases, panels, labels and buttons in canvas
// units of the 1280x720 reference layout. The screens share one palette so the menus read as
// one house.
//
// Screens put their controls under a safe area (off notches and the banner) in rows and
// columns that shrink to the screen: a canvas is 384 to 720 units high and 546 and more wide
// (see engine::Canvas), so every control keeps at least kTouch units each way (48 dp) and
// kMinGap between neighbours (8 dp), and gives up only what it can spare.
class WidgetBuilder {
  public:
    static constexpr float kTouch = 64;   // canvas units: 48 dp at the density floor
    static constexpr float kGap = 16;     // between controls while there is room
    static constexpr float kMinGap = 11;  // 8 dp at the density floor
    static constexpr float kMargin = 16;  // inside a safe area or a panel

    struct Palette {
        static constexpr engine::Color kNight{0.035f, 0.035f, 0.05f, 1};    // backgrounds
        static constexpr engine::Color kPanel{0.07f, 0.06f, 0.07f, 1};      // dialogs, opaque
        static constexpr engine::Color kBone{0.84f, 0.80f, 0.71f, 1};       // titles, labels
        static constexpr engine::Color kAsh{0.55f, 0.53f, 0.50f, 1};        // quieter text
        static constexpr engine::Color kBlood{0.30f, 0.05f, 0.05f, 0.95f};  // main buttons
        static constexpr engine::Color kSoot{0.14f, 0.13f, 0.14f, 0.92f};   // other buttons
        static constexpr engine::Color kVeil{0, 0, 0, 0.72f};  // behind popups: dims the screen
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
    // A button with an icon and, where there is room for it, its label ("Text"); with an
    // empty label only the icon.
    static engine::Button& IconButton(engine::GameObject& object, const char* icon,
                                      const std::string& label, engine::Color color,
                                      int fontSize = 30);
    // A picture of an icon (content/ui/Icons.h), tinted, kept square.
    static engine::Image& Icon(engine::GameObject& object, const char* icon,
                               engine::Color color = Palette::kBone);

    // A child that covers the screen's layout area (off notches, rounded corners and the
    // banner), laid out as a column, `margin` units inside.
    static engine::GameObject& Safe(engine::GameObject& parent, const std::string& name,
                                    float margin = kMargin);
    // A column (top to bottom) or a row (left to right) of the children added to it.
    static engine::GameObject& Column(engine::GameObject& parent, const std::string& name,
                                      float spacing = kGap);
    static engine::GameObject& Row(engine::GameObject& parent, const std::string& name,
                                   float spacing = kGap);
    // A child of a row or column: `preferred` while there is room, down to `minimum` (each
    // below 0: as preferred) when there is not.
    static engine::GameObject& Item(engine::GameObject& parent, const std::string& name,
                                    engine::Vec2 preferred, engine::Vec2 minimum = {-1, -1});
    // How an object sits in its row or column.
    static engine::LayoutElement& Size(engine::GameObject& object, engine::Vec2 preferred,
                                       engine::Vec2 minimum = {-1, -1}, float flexible = 0,
                                       int shrinkOrder = 0);
    // Room that takes what its row or column has to spare.
    static engine::GameObject& Spacer(engine::GameObject& parent, const std::string& name);

    // A panel `name` over the whole screen that dims what lies behind it and takes its taps,
    // holding a dialog "DialougRef" (a column) centred off the notches and the banner:
    // `preferred` in size while there is room, down to `minimum`.
    static engine::GameObject& Modal(engine::GameObject& parent, const std::string& name,
                                     engine::Vec2 preferred, engine::Vec2 minimum,
                                     engine::GameObject*& dialog,
                                     engine::Color color = Palette::kPanel,
                                     const std::string& dialogName = "DialougRef");
    // The row across the top of a menu screen: a back button "BackBtn" on the left, the
    // screen's title in the middle (it gives way first); add what goes on the right to it.
    static engine::GameObject& TopBar(engine::GameObject& area, const std::string& title,
                                      engine::Button*& back);
    // The coin balance: a coin and the number (a "CurrencyText" label) kept in step by a
    // balance label (CurrenyUpdateUIHandler) on `object`.
    static engine::Text& Balance(engine::GameObject& object, int fontSize = 36);
};

}  // namespace content
