/*
 * Builds the "AdsManager" object from a template; the component is added first because the config
 * loader takes the manager it is to fill.
 */
#include "game/ads/AdsManagerTemplate.h"

#include "engine/core/GameObject.h"
#include "game/ads/AdsConfigFile.h"
#include "game/ads/AdsManager.h"

namespace game {

engine::TemplateRef AdsManagerTemplate() {
    return engine::MakeTemplate("AdsManager", [](engine::GameObject& root) {
        AdsManager& manager = root.AddComponent<AdsManager>();
        AdsConfigFile::Load(AdsConfigFile::DefaultPath(), manager);
    });
}

}  // namespace game
