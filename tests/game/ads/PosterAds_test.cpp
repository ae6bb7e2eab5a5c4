// Poster ads: the random poster, the dialog's two buttons and its pictures.

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/TextureRegistry.h"
#include "engine/ui/Button.h"
#include "game/ads/PosterAdObjects.h"
#include "game/ads/PosterAdsManager.h"
#include "game/ads/PosterAdsTemplate.h"
#include "tests/game/ads/AdsTestFixture.h"

namespace game::testing {
namespace {

class PosterAdsTest : public AdsTest {
  protected:
    void TearDown() override {
        // The static pointer names the manager in charge, and a manager that finds another there
        // removes itself. It is cleared here so that the next test's first manager is not taken
        // for a later one.
        PosterAdsManager::posterads.reset();
        AdsTest::TearDown();
    }
    PosterAdsManager& Make() {
        return *engine::Instantiate(*PosterAdsManagerTemplate()).GetComponent<PosterAdsManager>();
    }
    // Dialogs are looked up below the manager's own object. The tests take the last one found as
    // the newest.
    std::vector<PosterAdObjects*> Dialogs(PosterAdsManager& m) {
        return m.gameObject().GetComponentsInChildren<PosterAdObjects>(true);
    }
};

TEST_F(PosterAdsTest, ThreePostersComeUpAboutEquallyOften) {
    PosterAdsManager& m = Make();
    ASSERT_EQ(m.AdsPosterThings.size(), 3u);
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) {
        m.ShowPosterAd();
        seen[Dialogs(m).back()->adsPosterObject.GameLink]++;
        // The dialog goes away and a frame passes before the next draw, so back() is the poster
        // just shown and 300 dialogs do not pile up.
        engine::Destroy(Dialogs(m).back()->gameObject());
        Frames(1);
    }
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [link, n] : seen) {
        // An even choice gives 100 each over 300 draws, with a standard deviation of about 8. The
        // limits of 71 to 129 leave more than three deviations either way, so chance alone seldom
        // fails the test.
        EXPECT_GT(n, 70) << link;
        EXPECT_LT(n, 130) << link;
    }
}

TEST_F(PosterAdsTest, EachDisplayAddsADialogThatSurvivesSceneLoads) {
    PosterAdsManager& m = Make();
    m.ShowPosterAd();
    m.ShowPosterAd();
    Frames(1);
    EXPECT_EQ(Dialogs(m).size(), 2u);  // one over the other
    EXPECT_TRUE(Dialogs(m)[0]->gameObject().keptAcrossLoads());
}

TEST_F(PosterAdsTest, TheLinkButtonOpensTheLinkAndClosesWhileTheCrossOnlyCloses) {
    PosterAdsManager& m = Make();
    m.ShowPosterAd();
    Frames(1);  // Start binds the buttons
    PosterAdObjects* first = Dialogs(m).back();
    const std::string link = first->adsPosterObject.GameLink;
    first->CrossButton->onClick.Invoke();
    Frames(1);
    EXPECT_TRUE(Dialogs(m).empty());
    EXPECT_TRUE(EventsOf("url").empty());

    m.ShowPosterAd();
    Frames(1);
    PosterAdObjects* second = Dialogs(m).back();
    // The link is copied before the click, because the click destroys the dialog that holds it.
    const std::string secondLink = second->adsPosterObject.GameLink;
    second->GameLinkBtn->onClick.Invoke();
    Frames(1);
    EXPECT_TRUE(Dialogs(m).empty());
    // Exactly one address in the whole test: the cross added none and the link button was obeyed
    // once.
    ASSERT_EQ(EventsOf("url").size(), 1u);
    EXPECT_EQ(Field(EventsOf("url")[0], "url"), engine::EventValue(secondLink));
    EXPECT_NE(secondLink.find("/store/apps/details?id="), std::string::npos);
}

// A poster of the test's own whose two button pictures are the halves of one texture.
TEST_F(PosterAdsTest, PicturesCutFromASharedTextureShowTheWholeTexture) {
    PosterAdsManager& m = Make();
    // Of the 8 columns, 0 to 3 are red and 4 to 7 black. The cross picture takes u from 0 to 0.5,
    // the red half, and the link picture u from 0.5 to 1, the black half.
    engine::TextureRegistry::Paint("test_button_atlas", 8, 4, [](int x, int) {
        return engine::Color{x < 4 ? 1.0f : 0, 0, 0, 1};
    });
    AdsPosterThings poster;
    poster.DialogueImage = {"test_button_atlas", {0, 0}, {1, 0.5f}};
    poster.CrossButtonImage = {"test_button_atlas", {0, 0}, {0.5f, 1}};
    poster.LinkButtonImage = {"test_button_atlas", {0.5f, 0}, {1, 1}};
    // With a single poster in the list the random choice has to land on it.
    m.AdsPosterThings = {poster};
    m.ShowPosterAd();
    Frames(1);
    PosterAdObjects* d = Dialogs(m).back();
    for (engine::RawImage* image :
         {d->DialougImage.get(), d->CrossButtonImage.get(), d->LinkButtonImage.get()}) {
        EXPECT_EQ(image->texture, "test_button_atlas") << image->gameObject().name();
        // The three sprites carry different part rectangles, yet each image must end with the full
        // 0 to 1 range: a sprite hands over its texture name and its rectangle is dropped.
        EXPECT_EQ(image->uvRect, engine::Vec4(0, 0, 1, 1)) << image->gameObject().name();
    }
}

// The shipped posters: each button shows one clear picture, a whole texture of its own.
TEST_F(PosterAdsTest, TheShippedPostersButtonsEachHaveAPictureOfTheirOwn) {
    PosterAdsManager& m = Make();
    for (const AdsPosterThings& poster : m.AdsPosterThings) {
        SCOPED_TRACE(poster.GameLink);
        EXPECT_NE(poster.CrossButtonImage.texture, poster.LinkButtonImage.texture);
        for (const engine::Sprite& s :
             {poster.DialogueImage, poster.CrossButtonImage, poster.LinkButtonImage}) {
            EXPECT_TRUE(engine::TextureRegistry::Has(s.texture)) << s.texture;
            // Since a dialog ignores the rectangle, a shipped picture cut from a shared texture
            // would appear with its neighbours beside it. Full rectangles rule that out.
            EXPECT_EQ(s.uvMin, engine::Vec2(0, 0)) << s.texture;
            EXPECT_EQ(s.uvMax, engine::Vec2(1, 1)) << s.texture;
        }
    }
}

TEST_F(PosterAdsTest, AnEmptyListShowsNothingAndSaysSoOnce) {
    PosterAdsManager& m = Make();
    m.AdsPosterThings.clear();
    m.ShowPosterAd();
    m.ShowPosterAd();
    EXPECT_TRUE(Dialogs(m).empty());
    // Two requests and one warning: the second is passed over in silence.
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(PosterAdsTest, ALaterManagerRemovesItself) {
    PosterAdsManager& first = Make();
    PosterAdsManager& second = Make();
    EXPECT_EQ(PosterAdsManager::posterads.get(), &first);
    // The object is marked for destruction and still exists at this point, so the reference can be
    // read.
    EXPECT_TRUE(second.gameObject().isDestroyPending());
}

}  // namespace
}  // namespace game::testing
