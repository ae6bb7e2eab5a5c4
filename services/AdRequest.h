#pragma once

#include <map>
#include <string>

namespace services {

// An AdMob ad request. The only extra the stand-in reads is "npa" = "1": serve
// non-personalised ads (the player has not consented).
struct AdRequest {
    std::map<std::string, std::string> extras;

    bool nonPersonalised() const {
        auto it = extras.find("npa");
        return it != extras.end() && it->second == "1";
    }
};

// AdMob's standard banner size and its position codes.
enum class AdSize { Banner, LargeBanner, SmartBanner };
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

}  // namespace services
