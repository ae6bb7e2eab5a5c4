#include "content/screens/CharacterSelectionScreen.h"

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"

namespace content {

using W = WidgetBuilder;

engine::GameObject& BuildCharacterSelectionScreen(engine::GameObject& screen) {
    engine::GameObject& characters = W::Fill(screen, "Character Selection");
    W::Label(W::Place(characters, "Title", {0.5f, 1}, {0, -90}, {900, 90}), "CHARACTERS", 56);
    W::MakeButton(W::Place(characters, "LeftBtn", {0, 0.5f}, {110, 0}, {120, 120}), "<",
                  W::Palette::kSoot, 56);
    W::MakeButton(W::Place(characters, "RightBtn", {1, 0.5f}, {-110, 0}, {120, 120}), ">",
                  W::Palette::kSoot, 56);
    W::MakeButton(W::Place(characters, "SelectBtn", {0.5f, 0}, {0, 80}, {300, 80}), "CHOOSE",
                  W::Palette::kBlood);
    W::MakeButton(W::Place(characters, "BackBtn", {0, 0}, {130, 70}, {200, 70}), "BACK",
                  W::Palette::kSoot);
    characters.SetActive(false);
    return characters;
}

}  // namespace content
