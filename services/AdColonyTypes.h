#pragma once

#include <string>

namespace services {

enum class AdOrientation { Portrait, Landscape, All };

// Application-wide AdColony options.
struct AdColonyAppOptions {
    std::string userId;
    AdOrientation adOrientation = AdOrientation::All;
    bool gdprRequired = false;
    std::string gdprConsentString;  // "1" consented, "0" not

    // Personalised ads only with consent where consent is required.
    bool personalised() const { return !gdprRequired || gdprConsentString == "1"; }
};

// Options of one ad request.
struct AdColonyAdOptions {
    bool showPrePopup = false;
    bool showPostPopup = false;
};

}  // namespace services
