#include "content/screens/SettingsScreen.h"

#include <cctype>
#include <string>

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/menus/SettingsUIHandler.h"

namespace content {

using W = WidgetBuilder;

namespace {
constexpr int kQualityEntries = 3;

// A caption to the left of a control row.
void Caption(engine::GameObject& settings, const char* name, const char* text, float y) {
    W::Label(W::Place(settings, name, {0.5f, 0.5f}, {-260, y}, {320, 60}), text, 32).alignment =
        engine::Text::Alignment::MiddleRight;
}

engine::Toggle& MakeToggle(engine::GameObject& settings, const char* name, float y, bool on) {
    engine::GameObject& box = W::Place(settings, name, {0.5f, 0.5f}, {-30, y}, {60, 60});
    W::Paint(box, W::Palette::kSoot);
    auto& toggle = box.AddComponent<engine::Toggle>();
    toggle.graphic = &W::Paint(W::Fill(box, "Checkmark", 14), W::Palette::kBone);
    toggle.SetIsOnWithoutNotify(on);
    return toggle;
}

engine::Slider& MakeSlider(engine::GameObject& settings, const char* name, float y, float min,
                           float max, float value) {
    engine::GameObject& track = W::Place(settings, name, {0.5f, 0.5f}, {120, y}, {360, 40});
    W::Paint(track, W::Palette::kSoot);
    auto& slider = track.AddComponent<engine::Slider>();
    slider.SetRange(min, max);
    slider.SetValueWithoutNotify(value);
    return slider;
}

// The entry's name is the name of the quality level it selects.
std::string QualityEntry(int index) {
    std::string name = engine::Platform::qualityNames()[static_cast<size_t>(
        game::SettingsUIHandler::QualityLevelOf(index))];
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}
}  // namespace

engine::GameObject& BuildSettingsScreen(engine::GameObject& screen) {
    engine::GameObject& settings = W::Fill(screen, "Settings");
    auto& handler = settings.AddComponent<game::SettingsUIHandler>();
    W::Label(W::Place(settings, "Title", {0.5f, 1}, {0, -70}, {900, 90}), "SETTINGS", 56);

    Caption(settings, "QualityCaption", "GRAPHICS", 190);
    engine::GameObject& quality =
        W::Place(settings, "GraphicsSettingsDropDown", {0.5f, 0.5f}, {120, 190}, {360, 60});
    W::Paint(quality, W::Palette::kSoot);
    auto& dropdown = quality.AddComponent<engine::Dropdown>();
    for (int i = 0; i < kQualityEntries; ++i) dropdown.options.push_back(QualityEntry(i));
    // Shows the entry of the platform's default level ("High"), without choosing it.
    dropdown.SetValueWithoutNotify(1);
    dropdown.captionText = &W::Label(W::Fill(quality, "Label"), dropdown.captionString(), 28);
    handler.GraphicsSettingsDropDown = &dropdown;

    // On, as the renderer starts.
    Caption(settings, "PostProcessingCaption", "POST-PROCESSING", 110);
    handler.PostProcessingToggle = &MakeToggle(settings, "PostProcessingToggle", 110, true);

    Caption(settings, "SoundCaption", "SOUND", 30);
    handler.SoundSlider = &MakeSlider(settings, "SoundSlider", 30, 0, 1, 1);
    Caption(settings, "MusicCaption", "MUSIC", -50);
    handler.MusicSlider = &MakeSlider(settings, "MusicSlider", -50, 0, 1, 1);

    // The player's look, stored for the next level's player.
    Caption(settings, "LookSensitivityCaption", "LOOK SPEED", -130);
    handler.LookSensitivitySlider =
        &MakeSlider(settings, "LookSensitivitySlider", -130, 0.2f, 3, 1);
    Caption(settings, "InvertLookCaption", "INVERT LOOK", -210);
    handler.InvertLookToggle = &MakeToggle(settings, "InvertLookToggle", -210, false);

    handler.BackBtn = &W::MakeButton(W::Place(settings, "BackBtn", {0, 0}, {130, 70}, {200, 70}),
                                     "BACK", W::Palette::kSoot);
    settings.SetActive(false);
    return settings;
}

}  // namespace content
