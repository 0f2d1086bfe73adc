// The claim popup on a real popup layer: it publishes the amount and its double, and whichever
// way it is answered (or cannot be shown) exactly one of the caller's actions runs, once.
#include <string>
#include <vector>

#include "platform/services/advert_network.h"
#include "services/ad_manager.h"
#include "services/ui_claim_popup.h"
#include "ui/field_query.h"
#include "ui/int_field.h"
#include "ui/panels_fixture.h"
#include "ui/popup_window_ui.h"

namespace tw::test {
namespace {

using Id = PopupWindowContainer::PopupIDs;

// Shows nothing, because the tests end an advert by passing time to AdvertNetwork::Tick() and need
// no picture.
class NullView : public AdvertView {
public:
    void Present(const std::string&) override {}
    void Dismiss() override {}
};

// A test calls Build() first, then Network(), then Offer(), and lets some frames pass before it
// looks at the popup. The callbacks write to `outcomes`, so comparing that list checks which
// action ran, how often and in what order.
class ClaimPopupTest : public PanelsTest {
protected:
    PopupWindowUI* popups = nullptr;
    NullView view;
    std::vector<std::string> outcomes;

    // Without the claim layout a YesNo popup takes its place, so the layer still holds two popups
    // but none that can show a claim.
    void Build(bool withClaimLayout) {
        Panel* layer = MakePanel(PanelID::Popups);
        layer->addToNavigationHistory = false;
        popups = layer->gameObject()->AddComponent<PopupWindowUI>();
        for (Id id : {Id::Default, withClaimLayout ? Id::Claim : Id::YesNo}) {
            GameObject* g = scene.CreateGameObject(std::string(PopupIdName(id)), layer->transform());
            // Inactive before the components are added, so popupId is set before the container can
            // wake up with the wrong id.
            g->SetActive(false);
            g->AddComponent<PopupWindowContainer>()->popupId = id;
            if (id == Id::Claim) g->AddComponent<UIClaimPopup>();
        }
        PanelsTest::Build();
        manager->popupController = popups;
    }
    // The network gets its mode and view before AdManager is reset and initialised, so the manager
    // starts against the new settings. It can be called again within one test, as the table of
    // answers does for each row.
    void Network(AdvertMode mode) {
        AdvertNetwork::Get().Configure(mode, 1);
        AdvertNetwork::Get().SetView(&view);
        AdManager::Instance().ResetForTests();
        AdManager::Instance().Init();
    }
    // AdManager and AdvertNetwork are shared by the process, so they are put back before the
    // fixture's own teardown.
    void TearDown() override {
        AdManager::Instance().ResetForTests();
        AdvertNetwork::Get().Configure(AdvertMode::Always, 0);
        PanelsTest::TearDown();
    }
    void Offer(int coins) {
        UIClaimPopup::ShowPopup(coins, [this] { outcomes.push_back("accept"); },
                                [this] { outcomes.push_back("decline"); });
    }
    // With nothing on screen this returns -1, which matches none of the ids compared here, so a
    // test fails on the comparison instead of reading through a null pointer.
    Id Shown() {
        PopupWindowContainer* c = popups->ShownContainer();
        return c ? c->popupId : static_cast<Id>(-1);
    }
};

TEST_F(ClaimPopupTest, AClaimFor37Shows37And74) {
    Build(true);
    Network(AdvertMode::Always);
    Offer(37);
    Frames(2);
    EXPECT_EQ(Shown(), Id::Claim);
    EXPECT_EQ(UIClaimPopup::coinsToAward, 37);
    // Reads both numbers back by the keys they were published under: 37 as offered and 74 as twice
    // that.
    for (auto [key, value] : {std::pair{"ClaimCoins", 37}, std::pair{"ClaimDoubledCoins", 74}}) {
        nlohmann::ordered_json answer;
        std::string error;
        ASSERT_TRUE(FieldQuery::Lookup(key, "IntField", answer, error)) << error;
        EXPECT_EQ(answer["value"], value) << key;
    }
    // Showing the popup must not run either action by itself.
    EXPECT_TRUE(outcomes.empty());
}

// `outcomes` is what has run before any advert is played through. It is empty for the row where
// the advert starts, because "accept" comes only after the video has ended.
struct AnswerCase {
    const char* name;
    AdvertMode mode;
    bool confirm;
    std::vector<std::string> outcomes;
    bool advertStarts;
};

TEST_F(ClaimPopupTest, EachAnswerRunsOneActionOnce) {
    Build(true);
    const std::vector<AnswerCase> cases = {
        {"declined", AdvertMode::Always, false, {"decline"}, false},
        {"confirmed with no fill", AdvertMode::Never, true, {"decline"}, false},
        {"confirmed: the advert decides", AdvertMode::Always, true, {}, true},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        Network(c.mode);
        Offer(10);
        Frames(2);
        ASSERT_EQ(Shown(), Id::Claim);
        if (c.confirm) popups->PopupConfirmed();
        else popups->PopupCancelled();
        popups->PopupConfirmed();  // a second press finds nothing to answer
        // Enough frames for an action that runs late, or a second time, to show up in the list.
        Frames(30);
        EXPECT_EQ(outcomes, c.outcomes);
        EXPECT_EQ(AdvertNetwork::Get().showing(), c.advertStarts);
        // Goes just past the length of the video. The two ticks of zero length add no time but let
        // the work that follows the end of the video run before "accept" is looked for.
        AdvertNetwork::Get().Tick(AdvertNetwork::kVideoSeconds + 0.1f);
        AdvertNetwork::Get().Tick(0.0f);
        AdvertNetwork::Get().Tick(0.0f);
        if (c.advertStarts) EXPECT_EQ(outcomes, std::vector<std::string>{"accept"});
    }
}

TEST_F(ClaimPopupTest, APopupClosedUnansweredPaysTheSingleAmountOnceAndCannotBeAnsweredAfter) {
    Build(true);
    Network(AdvertMode::Always);
    Offer(12);
    Frames(2);
    ASSERT_EQ(Shown(), Id::Claim);
    popups->CloseOpen();  // something else closes the popup layer
    Frames(30);
    EXPECT_EQ(outcomes, std::vector<std::string>{"decline"});
    EXPECT_EQ(UIClaimPopup::OpenClaims(), 0);
    // The claim was used up when the popup closed, so neither button adds a second entry. The mode
    // is Always, so a confirmation that still got through could start an advert, which the last
    // check rules out.
    popups->PopupConfirmed();
    popups->PopupCancelled();
    Frames(30);
    EXPECT_EQ(outcomes, std::vector<std::string>{"decline"});
    EXPECT_FALSE(AdvertNetwork::Get().showing());
}

TEST_F(ClaimPopupTest, QueuedClaimsAreAnsweredEachByItsOwnButtons) {
    Build(true);
    // With no fill, confirming leads straight to the decline action, so both claims can be
    // finished without playing an advert.
    Network(AdvertMode::Never);
    UIClaimPopup::ShowPopup(1, [this] { outcomes.push_back("accept-1"); }, [this] { outcomes.push_back("decline-1"); });
    UIClaimPopup::ShowPopup(2, [this] { outcomes.push_back("accept-2"); }, [this] { outcomes.push_back("decline-2"); });
    Frames(2);
    // The claim still waiting in the queue counts as open along with the one on screen.
    EXPECT_EQ(UIClaimPopup::OpenClaims(), 2);
    popups->PopupConfirmed();  // no fill: the first pays its single amount
    Frames(30);
    EXPECT_EQ(outcomes, std::vector<std::string>{"decline-1"});
    // The second claim has come up without another call, once the first was answered and the
    // frames had passed.
    ASSERT_EQ(Shown(), Id::Claim);
    popups->PopupCancelled();
    Frames(30);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"decline-1", "decline-2"}));
    EXPECT_EQ(UIClaimPopup::OpenClaims(), 0);
}

TEST_F(ClaimPopupTest, WithoutAClaimLayoutTheCoinsArePaidAsTheyAre) {
    Build(false);
    Network(AdvertMode::Always);
    const uint64_t seq = LogSystem::LastSeq();
    Offer(5);
    // Checked before any frame runs, so the decline action has to be run inside ShowPopup()
    // itself. The later frames must not run it again.
    EXPECT_EQ(outcomes, std::vector<std::string>{"decline"});
    EXPECT_EQ(LogSystem::Since(seq, LogLevel::Warning).size(), 1u);
    Frames(10);
    EXPECT_EQ(outcomes, std::vector<std::string>{"decline"});
}

}  // namespace
}  // namespace tw::test
