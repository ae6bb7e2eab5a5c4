#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/rating/RateBoxes.h"

namespace game {

// The rate prompt, on a scene object of the splash scene that survives scene loads. It counts
// launches (and events, for callers that want them), honours "later" for a cool-down and "never"
// for good, forgets a rating when the application's version changes, and builds the panel
// (RateBoxUI) from a named resource template when the prompt is due. All its state lives in
// the preferences store under the keys of Prefs.
class RateBox : public engine::Script {
  public:
    // --- authored settings ---
    bool showOnAlternateSessions = false;   // count launches and only consider every n-th
    int alternateSessionCount = 1;          // n for the above [>= 1; less counts as 1]
    float delayAfterLaunch = 0;             // minutes before the prompt shows at launch
    bool displayOnLaunch = false;           // the prompt may show at launch
    bool refreshCountEverySession = false;  // events counted from 0 each launch
    int customEventCount = 0;  // every how many events the prompt may show [>= 1; less counts as 1]
    bool requireInternetConnection = false;  // check the internet before showing
    int minRatingToPublish = 0;              // lowest star rating sent to the store
    std::string toEmail;                     // mail address for low ratings
    std::string subject;                     // their mail subject
    std::string text;                        // their mail body
    bool includeGivenRating = false;         // " [N Stars]" after the subject
    std::string title;
    std::string message;
    std::string rateButton;
    std::string postponeButton;
    std::string optOutButton;
    float postponeCooldownInMinutes = 0;    // how long "later" holds the prompt back
    bool showAfterUpdateOnAndroid = false;  // after a version change, ask again even if rated
    RateBoxes rateBoxStyles = RateBoxes::RateBoxUI01;

    // --- run-time ---
    // The one prompt; reads as null once its scene object has been destroyed.
    static inline engine::Ref<RateBox> instance;
    bool rightSession = false;  // this launch qualifies
    int eventCount = 0;

    static void Show();
    static void IncreaseEventCount();
    static void Rate(int rating);
    static void Later();
    static void OptOut();

    // Runs the internet check and then calls action(available) on a later frame.
    void IsNetworkAvailable(std::function<void(bool)> action);
    void ResetPrefs();
    void HardResetPrefs();

    // The store's app-details page of this application, and the low-rating mail link.
    std::string StorePageLink() const;
    std::string MailLinkFor(int rating) const;

    // The device's local date-time in whole seconds.
    static int64_t NowSeconds();

    void Awake() override;
    void Start() override;

  private:
    engine::Routine checkInternetConnection(std::function<void(bool)> action);
    engine::Routine ShowAfterDelay();
    void LaunchConditions();
    void SpawnRateBox();
    void DestroyPrompt();  // this prompt takes no further part
    float CooldownSeconds() const { return postponeCooldownInMinutes * 60.0f; }
    float SecondsSincePostpone() const;

    bool destroyed_ = false;
};

}  // namespace game
