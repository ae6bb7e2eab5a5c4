/*
 * Holds one process-wide consent flag, false until set, which AudienceNetworkAd reads as each load
 * starts.
 */
#include "services/AudienceNetwork.h"

namespace services {

namespace {
bool consentGiven = false;
}

void AudienceNetwork::SetConsent(bool consent) {
    consentGiven = consent;
}
bool AudienceNetwork::consent() {
    return consentGiven;
}
void AudienceNetwork::Reset() {
    consentGiven = false;
}

}  // namespace services
