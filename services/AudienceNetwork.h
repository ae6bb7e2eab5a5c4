#pragma once

namespace services {

// Settings of Facebook Audience Network shared by its ad objects.
class AudienceNetwork {
  public:
    // The player's consent to personalised ads; without it the ads served are not personalised.
    static void SetConsent(bool consent);
    static bool consent();
    static void Reset();
};

}  // namespace services
