#include "content/screens/SettingsScreen.h"

#include "content/ui/WidgetBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace content {

using W = WidgetBuilder;

namespace {
// A caption to the left of a control row.
void Caption(engine::GameObject& settings, const char* name, const char* text, float y) {
    W::Label(W::Place(settings, name, {0.5f, 0.5f}, {-260, y}, {320, 60}), text, 32).alignment =
        engine::Text::Alignment::MiddleRight;
}
}  // namespace

engine::GameObject& BuildSettingsScreen(engine::GameObject& screen) {
    engine::GameObject& settings = W::Fill(screen, "Settings");
    W::Label(W::Place(settings, "Title", {0.5f, 1}, {0, -90}, {900, 90}), "SETTINGS", 56);

    Caption(settings, "QualityCaption", "GRAPHICS", 150);
    engine::GameObject& quality =
        W::Place(settings, "GraphicsSettingsDropDown", {0.5f, 0.5f}, {120, 150}, {360, 60});
    W::Paint(quality, W::Palette::kSoot);
    auto& dropdown = quality.AddComponent<engine::Dropdown>();
    dropdown.options = {"LOW", "MEDIUM", "HIGH"};
    dropdown.captionText = &W::Label(W::Fill(quality, "Label"), "LOW", 28);

    Caption(settings, "PostProcessingCaption", "POST-PROCESSING", 60);
    engine::GameObject& post =
        W::Place(settings, "PostProcessingToggle", {0.5f, 0.5f}, {-30, 60}, {60, 60});
    W::Paint(post, W::Palette::kSoot);
    auto& toggle = post.AddComponent<engine::Toggle>();
    toggle.graphic = &W::Paint(W::Fill(post, "Checkmark", 14), W::Palette::kBone);
    toggle.SetIsOnWithoutNotify(false);

    Caption(settings, "SoundCaption", "SOUND", -30);
    engine::GameObject& sound =
        W::Place(settings, "SoundSlider", {0.5f, 0.5f}, {120, -30}, {360, 40});
    W::Paint(sound, W::Palette::kSoot);
    sound.AddComponent<engine::Slider>().SetValueWithoutNotify(1);

    Caption(settings, "MusicCaption", "MUSIC", -120);
    engine::GameObject& music =
        W::Place(settings, "MusicSlider", {0.5f, 0.5f}, {120, -120}, {360, 40});
    W::Paint(music, W::Palette::kSoot);
    music.AddComponent<engine::Slider>().SetValueWithoutNotify(1);

    W::MakeButton(W::Place(settings, "BackBtn", {0, 0}, {130, 70}, {200, 70}), "BACK",
                  W::Palette::kSoot);
    settings.SetActive(false);
    return settings;
}

}  // namespace content
