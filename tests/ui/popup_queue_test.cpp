// The popup queue on a real popup layer: order, the open layer between popups, the cancel
// button, pictures, and the layer closing itself.
#include "panels_fixture.h"
#include "platform/scene/transform.h"
#include "ui/popup_window_ui.h"

namespace tw::test {
namespace {

using Id = PopupWindowContainer::PopupIDs;

// Adds a popup layer with two layouts to the panel fixture. Default is a bare container, while
// YesNo also has a cancel button and an area for pictures, so tests of those parts use YesNo.
class PopupQueueTest : public PanelsTest {
protected:
    PopupWindowUI* popups = nullptr;
    PopupWindowContainer* defaultBox = nullptr;
    PopupWindowContainer* yesNo = nullptr;
    GameObject* cancel = nullptr;
    GameObject* pictureArea = nullptr;
    GameObject* pictureTemplate = nullptr;

    void SetUp() override {
        Panel* layer = MakePanel(PanelID::Popups);
        layer->addToNavigationHistory = false;
        popups = layer->gameObject()->AddComponent<PopupWindowUI>();
        defaultBox = Container("Default", Id::Default, layer->gameObject());
        yesNo = Container("YesNo", Id::YesNo, layer->gameObject());
        cancel = scene.CreateGameObject("Cancel", yesNo->transform());
        yesNo->cancelButton = cancel;
        pictureArea = scene.CreateGameObject("Picture", yesNo->transform());
        yesNo->imageContainer = pictureArea;
        // The template has no parent, so destroying the panel root does not remove it and TearDown
        // does so itself. It is inactive because it serves only to be copied.
        pictureTemplate = scene.CreateGameObject("Badge");
        pictureTemplate->SetActive(false);
        Build();
        // The manager exists only once Build has run, so the link to the popup controller is made
        // last.
        manager->popupController = popups;
    }
    void TearDown() override {
        scene.DestroyImmediate(pictureTemplate);
        PanelsTest::TearDown();
    }
    PopupWindowContainer* Container(const std::string& name, Id id, GameObject* parent) {
        GameObject* g = scene.CreateGameObject(name, parent->transform());
        g->SetActive(false);
        auto* c = g->AddComponent<PopupWindowContainer>();
        c->popupId = id;
        return c;
    }
    // When no container is showing, the result is an id that no layout has. A comparison then
    // fails cleanly instead of reading through a null pointer.
    Id Shown() {
        PopupWindowContainer* c = popups->ShownContainer();
        return c ? c->popupId : static_cast<Id>(-1);
    }
    bool LayerOpen() { return manager->IsScreenEnabled(PanelID::Popups); }
};

TEST_F(PopupQueueTest, PopupsQueuedTogetherShowInOrderWithoutTheLayerClosing) {
    std::vector<std::string> answered;
    PopupInfo first;
    first.popupId = Id::Default;
    PopupInfo second;
    second.popupId = Id::YesNo;
    // With nothing open, the first popup is shown within the call and never counts as queued. The
    // second waits, so the queue size is 1.
    popups->PopupOrQueue(first);
    popups->PopupOrQueue(second);
    EXPECT_EQ(Shown(), Id::Default);
    EXPECT_EQ(popups->PopupQueue.size(), 1u);
    Settle();
    // Answering brings up the next popup within the same call, before another frame has run.
    popups->PopupConfirmed();
    EXPECT_EQ(Shown(), Id::YesNo);
    // 30 frames are half a second, longer than the quarter second after which an empty layer
    // closes itself plus the 0.2 s of its "Off" clip. A close started by mistake would show up
    // within the loop.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_TRUE(LayerOpen()) << "frame " << i;
        ASSERT_EQ(Shown(), Id::YesNo);
    }
    popups->PopupConfirmed();
    Settle();
    EXPECT_FALSE(LayerOpen());
}

TEST_F(PopupQueueTest, AnsweringRunsTheMatchingCallbackOnly) {
    struct Case {
        bool confirm;
        const char* ran;
    };
    for (Case c : {Case{true, "confirm"}, Case{false, "cancel"}}) {
        // The callbacks append to the string, so a wrong one, or one running twice, would show up
        // as text such as "confirmcancel".
        std::string ran;
        popups->PopupOrQueue(PopupInfo(LocIDs::None, {}, LocIDs::None, LocIDs::None, Id::YesNo, {},
                                       [&] { ran += "confirm"; }, [&] { ran += "cancel"; }));
        Settle();
        if (c.confirm)
            popups->PopupConfirmed();
        else
            popups->PopupCancelled();
        Settle();
        EXPECT_EQ(ran, c.ran);
        EXPECT_FALSE(LayerOpen()) << "nothing queued behind it: the layer closes";
    }
}

TEST_F(PopupQueueTest, TheCancelButtonShowsWhenDecliningMeansSomething) {
    struct Case {
        const char* what;
        bool confirmCallback, confirmEvent, cancelCallback;
        bool visible;
    };
    // The button is hidden in one case only: a confirm callback with neither a scene event nor a
    // cancel callback beside it.
    const Case cases[] = {
        {"no callbacks: the defaults close it", false, false, false, true},
        {"a confirm callback alone", true, false, false, false},
        {"a confirm callback and a scene event", true, true, false, true},
        {"confirm and cancel callbacks", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto info = std::make_shared<PopupInfo>();
        info->popupId = Id::YesNo;
        if (c.confirmCallback) info->confirmCallback = [] {};
        if (c.cancelCallback) info->cancelCallback = [] {};
        // An empty call is enough, since its mere presence in the list makes the event count as
        // set.
        if (c.confirmEvent) info->confirmEvent.calls.push_back(MethodCall{});
        popups->PopupOrQueue(info);
        EXPECT_EQ(cancel->activeSelf(), c.visible);
        // Cancelling and settling closes the layer, so the next case starts with nothing open and
        // its popup shows at once.
        popups->PopupCancelled();
        Settle();
    }
}

TEST_F(PopupQueueTest, APictureReplacesThePreviousOneAndAPlainPopupOnlyHidesTheArea) {
    auto withPicture = [&] {
        PopupInfo info;
        info.popupId = Id::YesNo;
        info.imagePrefab = pictureTemplate;
        return info;
    };
    // Nothing is open yet, so the popup shows immediately and its picture is copied under the
    // picture area within the call.
    popups->PopupOrQueue(withPicture());
    GameObject* firstCopy = popups->spawnedImage.get();
    ASSERT_NE(firstCopy, nullptr);
    const Ref<GameObject> firstRef(firstCopy);  // a raw pointer reads freed memory once it goes
    EXPECT_EQ(firstCopy->transform()->parent(), pictureArea->transform());
    EXPECT_TRUE(pictureArea->activeSelf());
    PopupInfo plain;
    plain.popupId = Id::YesNo;
    // Queued behind the open popup, this one appears only when the confirm below answers the
    // first. Having no picture, it hides the area but leaves the old copy in place.
    popups->PopupOrQueue(plain);
    popups->PopupConfirmed();
    EXPECT_FALSE(pictureArea->activeSelf());
    EXPECT_EQ(popups->spawnedImage.get(), firstCopy) << "kept until a picture replaces it";
    popups->PopupOrQueue(withPicture());
    popups->PopupConfirmed();
    // The replaced copy is gone once a frame has run, so the check on the reference comes after
    // it.
    Frames(1);
    EXPECT_EQ(firstRef.get(), nullptr) << "the first copy was destroyed";
    EXPECT_NE(popups->spawnedImage.get(), nullptr);
}

TEST_F(PopupQueueTest, APopupQueuedWhileTheLayerClosesShowsWhenItHasClosed) {
    popups->PopupOrQueue(Id::Default);
    Settle();
    popups->PopupConfirmed();  // the layer starts its "Off"
    ASSERT_TRUE(LayerOpen());
    popups->PopupOrQueue(Id::YesNo);
    EXPECT_EQ(popups->PopupQueue.size(), 1u) << "waits while the layer animates out";
    // Stops as soon as the popup leaves the queue, or after 40 frames, about 0.67 s. That is ample
    // for the 0.2 s clip, and the limit keeps a popup that never shows from hanging the test.
    for (int i = 0; i < 40 && popups->PopupQueue.size() == 1u; ++i) Frames(1);
    EXPECT_TRUE(popups->PopupQueue.empty());
    Settle();
    EXPECT_TRUE(LayerOpen());
    EXPECT_EQ(Shown(), Id::YesNo);
}

TEST_F(PopupQueueTest, TheLayerClosesItselfAQuarterSecondAfterItsLastPopupWentAway) {
    popups->PopupOrQueue(Id::Default);
    Settle();
    // No answer is given here, so neither PopupConfirmed nor PopupCancelled closes the layer. It
    // has to notice by itself that its container is gone.
    defaultBox->gameObject()->SetActive(false);  // a button that simply hides its container
    Frames(10);  // 1/6 s
    EXPECT_TRUE(LayerOpen());
    // With the 10 frames before, 30 have now run. The wait takes about 15 of them and the "Off"
    // clip 12, about 27 together, so the layer has just had time to close.
    Settle();
    EXPECT_FALSE(LayerOpen());
}

TEST_F(PopupQueueTest, ALayoutTheSceneLacksIsReportedAndDropped) {
    const uint64_t mark = LogMark();
    // The fixture makes containers for Default and YesNo only. A popup without a container must
    // neither open an empty layer nor stay in the queue, where it would block those behind it.
    popups->PopupOrQueue(Id::Level_up);
    EXPECT_FALSE(LayerOpen());
    EXPECT_TRUE(popups->PopupQueue.empty());
    EXPECT_EQ(ErrorsSince(mark), (std::vector<std::string>{"No popup container for Level_up: the popup was dropped"}));
}

TEST_F(PopupQueueTest, TheRoundQueuesByStringNamesAndClosesWhatIsOpen) {
    PopupHook* hook = popups;
    // The strings are turned into text ids for title, message and confirm button, and the last one
    // fills in the message. No layout is named, so Default is used.
    hook->Queue("Pop_RescuedAmount", "Pop_RescuedAmount", "Confirm_Okay", "Achiles");
    ASSERT_EQ(Shown(), Id::Default);
    const PopupInfo* shown = popups->current();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->titleLabelsID, LocIDs::Pop_RescuedAmount);
    EXPECT_EQ(shown->confirmLabelsID, LocIDs::Confirm_Okay);
    EXPECT_EQ(shown->messageSubstrings, std::vector<std::string>{"Achiles"});
    Settle();
    // Closing through the hook also plays the "Off" clip, so the layer is checked only after it
    // has settled.
    hook->CloseOpen();
    Settle();
    EXPECT_FALSE(LayerOpen());
}

}  // namespace
}  // namespace tw::test
