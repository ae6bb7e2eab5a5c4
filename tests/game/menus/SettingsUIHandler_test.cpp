/*
 * Drives the settings screen inside the booted game and checks that its controls, the stored
 * preferences and the engine's audio and render state agree. The fixture registers the content,
 * boots to scene 1 and leaves the screen closed, so a test can store values before the screen
 * first reads them. Open() then goes through the main menu's own handler, and changes made to the
 * controls afterwards must reach the store or the renderer without another frame. The quality
 * table is checked on its own and needs no scene.
 */
#include "game/menus/SettingsUIHandler.h"

#include <vector>

#include "content/Content.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/menus/MainMenuUIHandler.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {
namespace {

class SettingsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The flag is static and would carry over from an earlier test; starting from false means
        // a later true can only come from the screen.
        GameConstants::PostProcessingStatus = false;
        engine::Platform::Configure("com.example.nobrand", "1.0");
        content::RegisterAutomation();
        content::RegisterContent();
        BootToMainScene(30);
        ASSERT_EQ(engine::SceneManager::activeSceneIndex(), 1);
    }
    SettingsUIHandler& Open() {
        auto menus = engine::Automation::FindAll("MainMenuCanvas/Main Menu");
        EXPECT_EQ(menus.size(), 1u);
        menus[0]->GetComponent<MainMenuUIHandler>()->SettingsAction();
        // One frame lets the screen take over its first values before a test looks at them.
        Frames(1);
        return *engine::Automation::FindAll("MainMenuCanvas/Settings")[0]
                    ->GetComponent<SettingsUIHandler>();
    }
};

TEST(SettingsQualityTable, EntriesSelectFiveThreeAndZeroAndNothingElse) {
    EXPECT_EQ(SettingsUIHandler::QualityLevelOf(0), 5);
    EXPECT_EQ(SettingsUIHandler::QualityLevelOf(1), 3);
    EXPECT_EQ(SettingsUIHandler::QualityLevelOf(2), 0);
    EXPECT_EQ(SettingsUIHandler::QualityLevelOf(3), -1);
    EXPECT_EQ(SettingsUIHandler::QualityLevelOf(-1), -1);
}

TEST_F(SettingsTest, ThePostProcessingFlagAndTheRendererFollowTheToggle) {
    SettingsUIHandler& settings = Open();
    engine::Toggle& toggle = *settings.PostProcessingToggle;
    EXPECT_TRUE(toggle.isOn());
    EXPECT_TRUE(GameConstants::PostProcessingStatus) << "taken from the toggle on the first frame";
    EXPECT_TRUE(engine::RenderSettings::postProcessing());
    // The toggle starts on, so three flips give off, on, off. No frame runs in between: both
    // values must follow within the call.
    for (bool expected : {false, true, false}) {
        toggle.SetIsOn(!toggle.isOn());
        EXPECT_EQ(GameConstants::PostProcessingStatus, expected);
        EXPECT_EQ(engine::RenderSettings::postProcessing(), expected);
    }
}

TEST_F(SettingsTest, AStoredSoundLevelIsShownAndAppliedWhenTheScreenOpens) {
    engine::PreferenceStore::instance()->SetFloat(GameConstants::SoundPrefs, 0.25f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1) << "nothing applies it before";
    SettingsUIHandler& settings = Open();
    EXPECT_FLOAT_EQ(settings.SoundSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.25f);
    EXPECT_EQ(engine::PreferenceStore::instance()->GetFloat(GameConstants::MusicPrefs, -1), -1)
        << "the music slider's stored default equals its authored value: nothing written";
}

TEST_F(SettingsTest, TheLookSettingsShowWhatIsStoredWithoutWritingIt) {
    auto* prefs = engine::PreferenceStore::instance();
    prefs->SetFloat("LookSensitivity", 2.5f);
    prefs->SetInt("InvertLook", 1);
    SettingsUIHandler& settings = Open();
    EXPECT_FLOAT_EQ(settings.LookSensitivitySlider->value(), 2.5f);
    EXPECT_TRUE(settings.InvertLookToggle->isOn());
    settings.InvertLookToggle->SetIsOn(false);
    // The stored 1 and the fallback -1 both differ from 0, so reading 0 proves that the toggle
    // wrote it.
    EXPECT_EQ(prefs->GetInt("InvertLook", -1), 0);
    settings.LookSensitivitySlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(prefs->GetFloat("LookSensitivity", -1), 0.5f);
}

}  // namespace
}  // namespace game::testing
