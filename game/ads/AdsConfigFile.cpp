/*
 * Turns the JSON ad configuration into settings on the ad manager, all or nothing. The text is
 * parsed to a value tree, then a reader pulls each expected field into a local copy, checking type
 * and range and finding line numbers by searching the raw text again. One optional fault is passed
 * through the reads: the first problem fills it and turns the later reads into no-ops, so a single
 * test at the end decides. Success copies the fields over and raises ConfigurationLoaded; failure
 * touches just that flag and logs.
 */
#include "game/ads/AdsConfigFile.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/EventValue.h"
#include "engine/core/Log.h"
#include "engine/platform/DataRoot.h"
#include "game/ads/AdsManager.h"

namespace game {

namespace {
using engine::EventValue;

// A fault in the file: the line it is on and what is wrong.
struct Fault {
    int line = 1;
    std::string reason;
};

// Counts the newlines before `pos` and adds one: in a text of "{", a newline and a key, the key's
// quote is at offset 2, one newline precedes it, and the result is 2. An offset past the end is
// cut to the text's size, so the iterator stays in range.
int LineAt(const std::string& text, size_t pos) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + std::min(pos, text.size()), '\n'));
}

class Reader {
  public:
    Reader(const std::string& text, const std::string& path) : text_(text), path_(path) {}

    // The line where "key" appears (after `parent` when given), or 1.
    int LineOf(const std::string& key, const std::string& parent = {}) const {
        // The parent moves the search start because a name such as AdmobBannerId occurs under both
        // AndroidAdIds and iOSAdIds; without it a fault in the second object would be reported at
        // the first one's line. The quotes in the pattern keep a key from matching inside a longer
        // name.
        size_t from = 0;
        if (!parent.empty()) {
            const size_t p = text_.find("\"" + parent + "\"");
            if (p != std::string::npos) from = p;
        }
        const size_t at = text_.find("\"" + key + "\"", from);
        return at == std::string::npos ? 1 : LineAt(text_, at);
    }

    const EventValue* Field(const EventValue& obj, const std::string& key,
                            const std::string& parent, std::optional<Fault>& fault) const {
        // The typed reads all pass through here, so this test alone keeps a later problem from
        // replacing the first one.
        if (fault) return nullptr;
        for (const auto& [k, v] : obj.asObject())
            if (k == key) return &v;
        fault = Fault{parent.empty() ? 1 : LineOf(parent),
                      "missing \"" + key + "\"" + (parent.empty() ? "" : " in \"" + parent + "\"")};
        return nullptr;
    }

    void String(const EventValue& obj, const std::string& key, std::string& out,
                std::optional<Fault>& fault, const std::string& parent = {}) const {
        const EventValue* v = Field(obj, key, parent, fault);
        if (!v) return;
        if (!v->isString()) {
            fault = Fault{LineOf(key, parent), "\"" + key + "\" must be a string"};
            return;
        }
        out = v->asString();
    }

    void Bool(const EventValue& obj, const std::string& key, bool& out,
              std::optional<Fault>& fault) const {
        const EventValue* v = Field(obj, key, {}, fault);
        if (!v) return;
        if (!v->isBool()) {
            fault = Fault{LineOf(key), "\"" + key + "\" must be true or false"};
            return;
        }
        out = v->asBool();
    }

    void Int(const EventValue& obj, const std::string& key, int& out, int min, int max,
             std::optional<Fault>& fault) const {
        const EventValue* v = Field(obj, key, {}, fault);
        if (!v) return;
        // The range is tested on the value as parsed, before the cast below. With the bounds 0 and
        // 6, both 7 and 2.5 give the same message and `out` keeps its value.
        if (!v->isInt() || v->asInt() < min || v->asInt() > max) {
            fault = Fault{LineOf(key), "\"" + key + "\" must be a whole number from " +
                                           std::to_string(min) + " to " + std::to_string(max)};
            return;
        }
        out = static_cast<int>(v->asInt());
    }

    void Ids(const EventValue& obj, const std::string& key, AdIds& out,
             std::optional<Fault>& fault) const {
        const EventValue* v = Field(obj, key, {}, fault);
        if (!v) return;
        if (!v->isObject()) {
            fault = Fault{LineOf(key), "\"" + key + "\" must be an object of identifiers"};
            return;
        }
        // All nine identifiers are required, though an empty string passes. The key goes along as
        // the parent so that a fault is located inside this object.
        String(*v, "AdmobBannerId", out.AdmobBannerId, fault, key);
        String(*v, "AdmobInterstitalId", out.AdmobInterstitalId, fault, key);
        String(*v, "AdmobRewardedAdId", out.AdmobRewardedAdId, fault, key);
        String(*v, "QubixAdId", out.QubixAdId, fault, key);
        String(*v, "FacebookInterstitialId", out.FacebookInterstitialId, fault, key);
        String(*v, "FacebookRewardedId", out.FacebookRewardedId, fault, key);
        String(*v, "AdColonyAppId", out.AdColonyAppId, fault, key);
        String(*v, "AdColonySimpleZoneId", out.AdColonySimpleZoneId, fault, key);
        String(*v, "AdColonyRewardedZoneId", out.AdColonyRewardedZoneId, fault, key);
    }

    template <size_t N>
    bool Strings(const EventValue& obj, const std::string& key, std::array<std::string, N>& out,
                 std::optional<Fault>& fault) const {
        std::vector<std::string> list;
        if (!StringList(obj, key, N, list, fault)) return false;
        std::copy(list.begin(), list.end(), out.begin());
        return true;
    }

    // Accepts a list of exactly `count` strings and appends them to `out`, so callers pass an
    // empty vector. PrivacyPageLinks with four entries gives "must be a list of 5 strings" at the
    // line of its key.
    bool StringList(const EventValue& obj, const std::string& key, size_t count,
                    std::vector<std::string>& out, std::optional<Fault>& fault) const {
        const EventValue* v = Field(obj, key, {}, fault);
        if (!v) return false;
        bool ok = v->isList() && v->asList().size() == count;
        if (ok)
            for (const auto& e : v->asList()) ok = ok && e.isString();
        if (!ok) {
            fault = Fault{LineOf(key), "\"" + key + "\" must be a list of " +
                                           std::to_string(count) + " strings"};
            return false;
        }
        for (const auto& e : v->asList()) out.push_back(e.asString());
        return true;
    }

    // Five network names. An unknown name gives `unknown` and a warning naming it.
    template <class Priority>
    std::array<Priority, 5> Priorities(const EventValue& obj, const std::string& key,
                                       std::optional<Fault>& fault) const {
        // Value initialisation gives zero in each slot; that is what a fault returns, and Parse
        // discards it because the fault is set.
        std::array<Priority, 5> slots{};
        std::vector<std::string> names;
        if (!StringList(obj, key, 5, names, fault)) return slots;
        for (size_t i = 0; i < 5; ++i) {
            const std::string& n = names[i];
            if (n == "Admob")
                slots[i] = Priority::Admob;
            else if (n == "Qubix")
                slots[i] = Priority::Qubix;
            else if (n == "Facebook")
                slots[i] = Priority::Facebook;
            else if (n == "AdColony")
                slots[i] = Priority::AdColony;
            else {
                // Minus one matches none of the four networks, so the manager's switch falls
                // through to false for the slot. A misspelled name thus costs one slot and not the
                // whole configuration.
                slots[i] = static_cast<Priority>(-1);  // shows nothing
                // Keyed by the name alone, so a name repeated in several lists is warned about
                // once, at the first list read.
                engine::Log::WarningOnce("ads.json network " + n,
                                         path_ + ":" + std::to_string(LineOf(key)) +
                                             ": unknown ad network '" + n + "' in \"" + key +
                                             "\"; that slot shows nothing");
            }
        }
        return slots;
    }

  private:
    // Held by reference: the text and path must outlive the reader, as Parse's own parameters do.
    const std::string& text_;
    const std::string& path_;
};

AdsDisplayProperties Placement(const std::array<AdsDisplayProperties::AdPriority, 5>& s) {
    AdsDisplayProperties p;
    p.FirstPriority = s[0];
    p.SecondPriority = s[1];
    p.ThirdPriority = s[2];
    p.FourthPriority = s[3];
    p.FifthPriority = s[4];
    return p;
}

// The same mapping for the rewarded type, whose fields and enumeration are separate, so the two
// cannot share one function as they stand.
RewardedAds Rewarded(const std::array<RewardedAds::AdPriority, 5>& s) {
    RewardedAds p;
    p.FirstPriority = s[0];
    p.SecondPriority = s[1];
    p.ThirdPriority = s[2];
    p.ForuthPriority = s[3];
    p.FifthPriority = s[4];
    return p;
}

// The authored settings, read whole before any reaches the manager.
struct Authored {
    std::string AppleStoreAppId;
    bool IsAdColony = false;
    int GeneralAdmobBannerAdPostion = 0;
    bool EnableTestMode = false;
    AdIds AndroidAdIds, iOSAdIds;
    AdsDisplayProperties LevelOver, LevelPause, BackToMenu, OtherAreas;
    RewardedAds rewardedAds;
    std::string StoreBaseAddress;
    std::array<std::string, 4> DeveloperPageLinks;
    std::array<std::string, 5> PrivacyPageLinks;
};

// Clears ConfigurationLoaded, which AdsManager::AreAdsRemoved reads as ads removed, so Start sets
// up no network.
void Fail(AdsManager& manager, const std::string& path, int line, const std::string& reason) {
    manager.ConfigurationLoaded = false;
    engine::Log::Error(path + ":" + std::to_string(line) + ": " + reason +
                       "; advertising is off for this run");
}
}  // namespace

std::string AdsConfigFile::DefaultPath() {
    return engine::DataRoot::Data("ads.json");
}

bool AdsConfigFile::Load(const std::string& path, AdsManager& manager) {
    std::ifstream in(path);
    if (!in) {
        Fail(manager, path, 0, "cannot read the ad configuration");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), path, manager);
}

bool AdsConfigFile::Parse(const std::string& text, const std::string& path, AdsManager& manager) {
    EventValue root;
    int line = 0;
    std::string reason;
    if (!EventValue::FromJson(text, root, line, reason)) {
        Fail(manager, path, line, reason);
        return false;
    }
    if (!root.isObject()) {
        Fail(manager, path, 1, "the ad configuration must be a JSON object");
        return false;
    }
    const Reader r(text, path);
    std::optional<Fault> fault;
    // Read into a copy: a file that fails half way leaves nothing half set.
    Authored c;
    r.String(root, "AppleStoreAppId", c.AppleStoreAppId, fault);
    r.Bool(root, "IsAdColony", c.IsAdColony, fault);
    r.Int(root, "GeneralAdmobBannerAdPostion", c.GeneralAdmobBannerAdPostion, 0, 6, fault);
    r.Bool(root, "EnableTestMode", c.EnableTestMode, fault);
    r.Ids(root, "AndroidAdIds", c.AndroidAdIds, fault);
    r.Ids(root, "iOSAdIds", c.iOSAdIds, fault);
    using IP = AdsDisplayProperties::AdPriority;
    using RP = RewardedAds::AdPriority;
    c.LevelOver = Placement(r.Priorities<IP>(root, "LevelOver", fault));
    c.LevelPause = Placement(r.Priorities<IP>(root, "LevelPause", fault));
    c.BackToMenu = Placement(r.Priorities<IP>(root, "BackToMenu", fault));
    c.OtherAreas = Placement(r.Priorities<IP>(root, "OtherAreas", fault));
    c.rewardedAds = Rewarded(r.Priorities<RP>(root, "rewardedAds", fault));
    r.String(root, "StoreBaseAddress", c.StoreBaseAddress, fault);
    r.Strings(root, "DeveloperPageLinks", c.DeveloperPageLinks, fault);
    r.Strings(root, "PrivacyPageLinks", c.PrivacyPageLinks, fault);
    if (fault) {
        Fail(manager, path, fault->line, fault->reason);
        return false;
    }
    // Past this point no check remains, so the manager gets the whole set; the flag goes up last,
    // once the values are in place.
    manager.AppleStoreAppId = c.AppleStoreAppId;
    manager.IsAdColony = c.IsAdColony;
    manager.GeneralAdmobBannerAdPostion = c.GeneralAdmobBannerAdPostion;
    manager.EnableTestMode = c.EnableTestMode;
    manager.AndroidAdIds = c.AndroidAdIds;
    manager.iOSAdIds = c.iOSAdIds;
    manager.LevelOver = c.LevelOver;
    manager.LevelPause = c.LevelPause;
    manager.BackToMenu = c.BackToMenu;
    manager.OtherAreas = c.OtherAreas;
    manager.rewardedAds = c.rewardedAds;
    manager.StoreBaseAddress = c.StoreBaseAddress;
    manager.DeveloperPageLinks = c.DeveloperPageLinks;
    manager.PrivacyPageLinks = c.PrivacyPageLinks;
    manager.ConfigurationLoaded = true;
    return true;
}

}  // namespace game
