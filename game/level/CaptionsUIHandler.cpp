/*
 * Joins the current captions into one text each frame and fits the HUD strip to them, writing text
 * and visibility only when they differ.
 */
#include "game/level/CaptionsUIHandler.h"

#include <algorithm>
#include <string>

#include "engine/audio/Captions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void CaptionsUIHandler::LateUpdate() {
    std::string text;
    const auto lines = engine::Captions::Current();
    for (const engine::Captions::Line& line : lines) {
        if (!text.empty()) text += "\n";
        text += line.text;
    }
    // No captions are sized as one line: with the defaults, 46 units, and 80 for two lines.
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>())
        rect->sizeDelta.y =
            padding + lineHeight * static_cast<float>(std::max<size_t>(1, lines.size()));
    if (engine::Text* t = CaptionText.get())
        if (t->text() != text) t->SetText(text);
    if (engine::GameObject* panel = CaptionPanel.get())
        if (panel->activeSelf() != !text.empty()) panel->SetActive(!text.empty());
}

}  // namespace game
