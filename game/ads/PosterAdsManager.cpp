/*
 * Holds the shared poster manager and, on request, instantiates the dialog template under itself
 * with a randomly picked poster. The first manager to wake takes the static slot; a later one
 * destroys its own object.
 */
#include "game/ads/PosterAdsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ads/PosterAdObjects.h"

namespace game {

void PosterAdsManager::Awake() {
    if (!posterads)
        posterads = this;
    else
        engine::Destroy(gameObject());
    engine::DontDestroyOnLoad(gameObject());
}

void PosterAdsManager::ShowPosterAd() {
    // With nothing authored there is no poster to address; the main menu comes up regardless.
    if (AdsPosterThings.empty()) {
        engine::Log::WarningOnce("PosterAdsManager.empty", "PosterAdsManager: no posters to show");
        return;
    }
    if (!PosterAdDialoug) {
        engine::Log::WarningOnce("PosterAdsManager.dialog",
                                 "PosterAdsManager: no PosterAdDialoug template");
        return;
    }
    // The size is passed as the upper bound, so the pick relies on Range leaving it out: three
    // posters give 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(AdsPosterThings.size()));
    engine::GameObject& dialog = engine::Instantiate(*PosterAdDialoug, &transform());
    if (auto* objects = dialog.GetComponent<PosterAdObjects>())
        objects->adsPosterObject = AdsPosterThings[static_cast<size_t>(index)];
    else
        engine::Log::Warning("PosterAdsManager: the poster dialog has no PosterAdObjects");
}

}  // namespace game
