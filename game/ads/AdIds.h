#pragma once

#include <string>

namespace game {

// One platform's ad network identifiers, as authored.
struct AdIds {
    std::string AdmobBannerId;
    std::string AdmobInterstitalId;
    std::string AdmobRewardedAdId;
    std::string QubixAdId;
    std::string FacebookInterstitialId;
    std::string FacebookRewardedId;
    std::string AdColonyAppId;
    std::string AdColonySimpleZoneId;
    std::string AdColonyRewardedZoneId;
};

}  // namespace game
