#include "game/rating/RateBox.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdsManager.h"
#include "game/rating/MailLink.h"
#include "game/rating/Prefs.h"
#include "game/rating/RateBoxUI.h"

namespace game {

namespace {

// Any well-known public address does; the request only proves the device is online.
constexpr const char* kProbeAddress = "https://www.example.com/";
// The store's address when the ad manager has none to offer.
constexpr const char* kDefaultStoreBase = "https://apps.quaystore.example";
// Drawn above the game's screens, popups and loading screens.
constexpr int kPanelSortingOrder = 100;

engine::PreferenceStore* Store() {
    engine::PreferenceStore* store = engine::PreferenceStore::instance();
    if (!store) engine::Log::Warning("RateBox: no preferences store; the prompt keeps nothing");
    return store;
}
int GetInt(const char* key, int fallback = 0) {
    engine::PreferenceStore* s = Store();
    return s ? s->GetInt(key, fallback) : fallback;
}
void SetInt(const char* key, int value) {
    if (engine::PreferenceStore* s = Store()) s->SetInt(key, value);
}
std::string GetString(const char* key, const char* fallback) {
    engine::PreferenceStore* s = Store();
    return s ? s->GetString(key, fallback) : fallback;
}
void SetString(const char* key, const std::string& value) {
    if (engine::PreferenceStore* s = Store()) s->SetString(key, value);
}

// "Every n-th" with n below 1 read as every one, so a mis-authored count cannot divide by 0.
bool IsMultiple(int count, int every) {
    return count % std::max(1, every) == 0;
}

}  // namespace

int64_t RateBox::NowSeconds() {
    return engine::Platform::LocalDateTimeTicks() / 10'000'000;
}

// --- creation ------------------------------------------------------------------------------

void RateBox::Awake() {
    if (instance && instance.get() != this) {
        DestroyPrompt();
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    rightSession = false;

    const std::string current = engine::Platform::version();
    if (GetString(Prefs::APP_VERSION, "-1") == "-1") SetString(Prefs::APP_VERSION, current);

    if (GetInt(Prefs::RATED) == 1) {
        if (GetString(Prefs::APP_VERSION, "-1") == current) {
            DestroyPrompt();  // the player rated this version
            return;
        }
        SetString(Prefs::APP_VERSION, current);
        if (!showAfterUpdateOnAndroid) {
            DestroyPrompt();
            return;
        }
        ResetPrefs();  // a new version is asked afresh
    }
    if (GetInt(Prefs::OPTED_OUT) == 1) DestroyPrompt();
}

void RateBox::DestroyPrompt() {
    destroyed_ = true;
    if (instance.get() == this) instance.reset();
    StopAllCoroutines();
    engine::Destroy(gameObject());
}

void RateBox::Start() {
    if (destroyed_) return;
    eventCount = refreshCountEverySession ? 0 : GetInt(Prefs::EVENT_COUNT);
    const int sessionCount = GetInt(Prefs::SESSION_COUNT) + 1;
    SetInt(Prefs::SESSION_COUNT, sessionCount);

    if (showOnAlternateSessions) {
        if (!IsMultiple(sessionCount, alternateSessionCount)) return;  // not this launch
        if (requireInternetConnection) {
            const engine::Ref<RateBox> self = this;
            IsNetworkAvailable([self](bool available) {
                RateBox* box = self.get();
                if (!box || box->destroyed_) return;
                if (available) {
                    box->rightSession = true;
                    box->LaunchConditions();
                } else {
                    // Offline: this launch does not count, the next one gets its number.
                    SetInt(Prefs::SESSION_COUNT, GetInt(Prefs::SESSION_COUNT) - 1);
                }
            });
            return;
        }
    }
    rightSession = true;
    LaunchConditions();
}

void RateBox::LaunchConditions() {
    if (!rightSession || !displayOnLaunch) return;
    if (GetInt(Prefs::POSTPONED) != 0) {
        if (SecondsSincePostpone() < CooldownSeconds()) return;
        SetInt(Prefs::POSTPONED, 0);
    }
    StartCoroutine("ShowAfterDelay", ShowAfterDelay());
}

float RateBox::SecondsSincePostpone() const {
    const std::string stored = GetString(Prefs::POSTPONE_TIME, "0");
    int64_t then = 0;
    const auto [end, ec] = std::from_chars(stored.data(), stored.data() + stored.size(), then);
    if (ec != std::errc() || end != stored.data() + stored.size()) {
        engine::Log::Warning("RateBox: \"PostponeTime\" is not a whole number ('" + stored +
                             "'); read as 0");
        then = 0;
    }
    return static_cast<float>(NowSeconds() - then);
}

engine::Routine RateBox::ShowAfterDelay() {
    // Minutes the player has spent, on the UI clock: a level slowed by the game speed does not
    // hold the prompt back.
    co_await engine::WaitForUISeconds(static_cast<double>(delayAfterLaunch) * 60.0);
    Show();
}

// --- the internet check --------------------------------------------------------------------

void RateBox::IsNetworkAvailable(std::function<void(bool)> action) {
    StartCoroutine("checkInternetConnection", checkInternetConnection(std::move(action)));
}

engine::Routine RateBox::checkInternetConnection(std::function<void(bool)> action) {
    const std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(kProbeAddress);
    while (!request->isDone()) co_await engine::NextFrame();
    const bool available = !request->isNetworkError();
    if (action) action(available);
}

// --- events --------------------------------------------------------------------------------

void RateBox::IncreaseEventCount() {
    RateBox* box = instance.get();
    if (!box) return;
    box->eventCount += 1;
    SetInt(Prefs::EVENT_COUNT, box->eventCount);
    if (!IsMultiple(box->eventCount, box->customEventCount) || !box->rightSession) return;
    if (!box->requireInternetConnection) {
        Show();
        return;
    }
    // The cool-down counts from the last "later" whether or not it is still pending.
    if (box->SecondsSincePostpone() < box->CooldownSeconds()) return;
    const engine::Ref<RateBox> self = box;
    box->IsNetworkAvailable([self](bool available) {
        RateBox* b = self.get();
        if (!b) return;
        if (available) {
            Show();
        } else {
            b->eventCount -= 1;  // not counted
            SetInt(Prefs::EVENT_COUNT, b->eventCount);
        }
    });
}

// --- the panel -----------------------------------------------------------------------------

void RateBox::Show() {
    if (RateBox* box = instance.get()) box->SpawnRateBox();
}

void RateBox::SpawnRateBox() {
    const engine::TemplateRef canvasTemplate = engine::Resources::Load("Canvas");
    const engine::TemplateRef panelTemplate =
        engine::Resources::Load(TemplateNameOf(rateBoxStyles));
    if (!canvasTemplate || !panelTemplate) return;  // Load named what is missing

    engine::GameObject& canvasObject = engine::Instantiate(*canvasTemplate);
    if (auto* canvas = canvasObject.GetComponent<engine::Canvas>())
        canvas->sortingOrder = kPanelSortingOrder;
    else
        engine::Log::Warning("RateBox: the \"Canvas\" template has no canvas");

    if (!engine::EventSystem::current()) {
        if (const engine::TemplateRef es = engine::Resources::Load("EventSystem"))
            engine::Instantiate(*es);
    }

    engine::GameObject& panel = engine::Instantiate(*panelTemplate);
    RateBoxUI* ui = panel.GetComponent<RateBoxUI>();
    if (ui)
        ui->SetUIText(title, message, optOutButton, postponeButton, rateButton);
    else
        engine::Log::Warning(std::string("RateBox: the template \"") +
                             TemplateNameOf(rateBoxStyles) + "\" has no RateBoxUI");

    // Fill the canvas.
    panel.transform().SetParent(&canvasObject.transform(), false);
    if (auto* rect = panel.GetComponent<engine::RectTransform>()) {
        rect->anchoredPosition = {0, 0};
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    // The panel's authored scale goes to its dialog; the panel itself stands at full size.
    const engine::Vec3 scale = panel.transform().localScale();
    if (panel.transform().childCount() > 0) {
        engine::Transform* child = panel.transform().children().front();
        child->SetLocalScale(scale);
        if (child->localScale().x > 1) child->SetLocalScale({1, 1, 0});
    }
    panel.transform().SetLocalScale({1, 1, 0});
}

// --- the answers ---------------------------------------------------------------------------

std::string RateBox::StorePageLink() const {
    std::string base = kDefaultStoreBase;
    if (AdsManager* ads = AdsManager::Instance.get(); ads && !ads->StoreBaseAddress.empty())
        base = ads->StoreBaseAddress;
    // The identifier comes from the launch options: encoded, it cannot change the link's shape.
    return base +
           "/store/apps/details?id=" + MailLink::Encode(engine::Platform::applicationIdentifier());
}

std::string RateBox::MailLinkFor(int rating) const {
    std::string fullSubject = subject;
    if (includeGivenRating) fullSubject += " [" + std::to_string(rating) + " Stars]";
    return MailLink::Build(toEmail, fullSubject, text);
}

void RateBox::Rate(int rating) {
    RateBox* box = instance.get();
    if (!box) return;
    if (rating >= box->minRatingToPublish) {
        SetInt(Prefs::RATED, 1);
        engine::Platform::OpenURL(box->StorePageLink());
    } else {
        // "Rated" stays as it was: the prompt may come again.
        engine::Platform::OpenURL(box->MailLinkFor(rating));
    }
}

void RateBox::Later() {
    if (!instance) return;
    SetInt(Prefs::POSTPONED, 1);
    SetString(Prefs::POSTPONE_TIME, std::to_string(NowSeconds()));
}

void RateBox::OptOut() {
    RateBox* box = instance.get();
    if (!box) return;
    SetInt(Prefs::OPTED_OUT, 1);
    box->DestroyPrompt();
}

void RateBox::ResetPrefs() {
    SetInt(Prefs::SESSION_COUNT, 0);
    SetInt(Prefs::EVENT_COUNT, 0);
    SetInt(Prefs::RATED, 0);
    SetInt(Prefs::POSTPONED, 0);
    SetString(Prefs::POSTPONE_TIME, "0");
}

void RateBox::HardResetPrefs() {
    ResetPrefs();
    SetInt(Prefs::OPTED_OUT, 0);
    SetString(Prefs::APP_VERSION, "-1");
}

}  // namespace game
