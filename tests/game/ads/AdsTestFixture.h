/*
 * Gives the ad tests a common base that builds a manager from the real configuration, sets how the
 * simulated networks fill, and reads back what happened. Tests usually make a manager, run frames
 * or call it, and then count recorded events or list the open dialogs. The counting helpers look
 * at all events recorded so far, so a test that makes several managers must clear the events or
 * allow for the earlier ones. Preferences and application identifiers have to be set before the
 * manager is made.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/DialogKit.h"
#include "game/ads/AdsConfigFile.h"
#include "game/ads/AdsManager.h"
#include "services/AdControl.h"
#include "services/Services.h"
#include "tests/game/shell/ShellTestFixture.h"

namespace game::testing {

// A headless engine with the ad network stand-ins reset, and helpers to make an ad manager
// from the game's own ads.json (tweaked per test) and to count "ad" events.
class AdsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        services::Services::RegisterAutomation();
    }

    // The manager as the splash scene makes it. `consent` answers the notice beforehand.
    AdsManager& MakeManager(const std::function<void(AdsManager&)>& tweak = {},
                            bool consent = true) {
        // Stored before the manager exists, because it decides on the notice while it is being
        // made.
        if (consent) GameConstants::SavePrefsData("consetGDPR", 1);
        AdsManager* made = nullptr;
        auto t = engine::MakeTemplate("AdsManager", [&](engine::GameObject& root) {
            AdsManager& m = root.AddComponent<AdsManager>();
            AdsConfigFile::Load(AdsConfigFile::DefaultPath(), m);
            // Runs after the file is loaded, so a test can override single values or parse another
            // text over them.
            if (tweak) tweak(m);
            // The callback captures locals by reference, so the template must not be used after
            // this function returns. The pointer stays null until the callback has run.
            made = &m;
        });
        engine::Instantiate(*t);
        return *made;
    }

    // Every network fills at once.
    void AllReady() {
        using namespace services;
        // Four networks by three kinds make twelve pairs, and a network or kind added later must
        // be added to these lists and to those in AllEmpty.
        for (AdNetwork n :
             {AdNetwork::Admob, AdNetwork::Qubix, AdNetwork::Facebook, AdNetwork::AdColony})
            for (AdKind k : {AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner})
                AdControl::SetFill(n, k, FillMode::Ready);
    }
    void AllEmpty() {
        using namespace services;
        for (AdNetwork n :
             {AdNetwork::Admob, AdNetwork::Qubix, AdNetwork::Facebook, AdNetwork::AdColony})
            for (AdKind k : {AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner})
                AdControl::SetFill(n, k, FillMode::Empty);
    }

    // "ad" events so far with these fields (an empty argument matches any).
    int AdEvents(const std::string& network, const std::string& kind,
                 const std::string& action) const {
        int n = 0;
        for (const auto& e : EventsOf("ad")) {
            if (!network.empty() && Field(e, "network") != engine::EventValue(network)) continue;
            if (!kind.empty() && Field(e, "kind") != engine::EventValue(kind)) continue;
            if (!action.empty() && Field(e, "action") != engine::EventValue(action)) continue;
            ++n;
        }
        return n;
    }
    // Compares the whole message and ignores the level. LoggedContaining is the one for part of a
    // message.
    int Logged(const std::string& msg) const {
        int n = 0;
        for (const auto& e : EventsOf("log"))
            if (Field(e, "msg") == engine::EventValue(msg)) ++n;
        return n;
    }
    bool LoggedContaining(const std::string& part, const std::string& level = {}) const {
        for (const auto& e : EventsOf("log")) {
            if (!level.empty() && Field(e, "level") != engine::EventValue(level)) continue;
            // The type is checked first, so a message that is not a string is passed over.
            if (Field(e, "msg").isString() &&
                Field(e, "msg").asString().find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    // Lists only dialogs still open, oldest first, so back() is the newest and an answered one is
    // gone.
    std::vector<std::string> DialogTitles() const {
        std::vector<std::string> out;
        for (const auto& d : engine::DialogKit::open()) out.push_back(d.title);
        return out;
    }
};

}  // namespace game::testing
