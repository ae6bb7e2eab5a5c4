/*
 * Plugs the game into the engine through three separate entry points: the resets of process-wide
 * values, the automation commands, and the content itself with its launch options, scenes and
 * hooks. Nothing is kept here; the calls hand data or functions to registries of the engine, the
 * kit, the services and the game. In the content step the level count is set before the launch
 * options are applied, and the templates and scenes are registered after both.
 */
#include "content/Content.h"

#include <algorithm>

#include "content/levels/LevelBuilder.h"
#include "content/ui/Icons.h"

#include "content/levels/HouseTextures.h"
#include "content/objects/GhostGirlFigure.h"
#include "content/objects/SoundCaptions.h"

#include "content/scenes/LoaderScene.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/SplashScene.h"
#include "content/templates/DialougPopupTemplate.h"
#include "content/templates/LoadingScreenTemplate.h"
#include "content/templates/RateBoxTemplates.h"
#include "engine/automation/Automation.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "game/GameStatics.h"
#include "game/gameplay/GameplayHandler.h"
#include "game/menus/BindingsUIHandler.h"
#include "game/menus/DialougPopupHandler.h"
#include "game/menus/SettingsUIHandler.h"
#include "game/shell/GameConstants.h"
#include "game/shell/GameManager.h"
#include "game/shell/PlayerOptions.h"
#include "kit/automation/KitAutomation.h"
#include "services/Services.h"

namespace content {

void RegisterProcessState() {
    services::Services::RegisterReset();
    game::RegisterGameReset();
}

void RegisterAutomation() {
    engine::Automation::RegisterEngineCommands();
    kit::RegisterAutomation();
    services::Services::RegisterAutomation();
    game::GameConstants::RegisterAutomation();
    game::GameplayHandler::RegisterAutomation();
    game::GameManager::RegisterAutomation();
    game::DialougPopupHandler::RegisterAutomation();
    game::SettingsUIHandler::RegisterAutomation();
    game::BindingsUIHandler::RegisterAutomation();
    game::PlayerOptions::RegisterAutomation();
    RegisterGhostGirlAutomation();
}

void RegisterContent() {
    RegisterHouseTextures();
    RegisterIcons();
    // As many houses as the level folder holds: a new house is a new file.
    game::GameConstants::TotalLevelsInGame = std::max(1, CountHouses(LevelsDir()));
    // The count above is held to at least 1, so an empty level folder still leaves one level.
    game::GameConstants::ApplyLaunchOptions();
    game::PlayerOptions::ApplyAtLaunch();
    engine::Resources::Register(LoadingScreenTemplate());
    engine::Resources::Register(DialougPopupTemplate());
    RegisterRateBoxTemplates();

    // The three scenes by build index.
    engine::SceneManager::Register(0, "Splash", BuildSplashScene);
    // The builder is passed by name and not called, so registering a scene builds nothing yet.
    engine::SceneManager::Register(1, "Main", BuildMainScene);
    engine::SceneManager::Register(2, "Loader", BuildLoaderScene);

    game::GameplayHandler::InstallDeathHook();
    DescribeSounds();
}

}  // namespace content
