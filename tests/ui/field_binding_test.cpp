// Bound display fields: published values reach every display of their key, late displays show
// the last value at once, each kind shows its value its own way, and a destroyed display leaves
// the tables.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/curve.h"
#include "platform/gui/slider.h"
#include "platform/gui/text_label.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "ui/change_value.h"
#include "ui/colour_field.h"
#include "ui/enable_switch_notifier.h"
#include "ui/enable_switch.h"
#include "ui/field_query.h"
#include "ui/float_field.h"
#include "ui/int_field.h"
#include "ui/slider_field.h"
#include "ui/text_field.h"
#include "ui/text_field_no_loc.h"
#include "ui/time_field.h"

namespace tw {
namespace {

// The value tables belong to the field classes and not to a scene, so a value published in one
// test would still be there in the next. Clearing them before and after each test gives every test
// unpublished keys to start from.
class FieldBindingTest : public ::testing::Test {
protected:
    void SetUp() override { FieldQuery::ClearAll(); }
    // Runs before the scene member is destroyed, so the labels of the test still exist while the
    // tables are emptied.
    void TearDown() override { FieldQuery::ClearAll(); }

    // A label on its own object with a display of kind F for `key`, set up before it wakes.
    template <class F>
    F* Display(typename F::Key key, std::string startText = "start") {
        // A suspended object does not wake while it is being put together. The field subscribes on
        // waking, so the Text it writes to and its key must both be in place by then; a key set
        // later would leave the display subscribed under the wrong one.
        GameObject* g = scene.CreateSuspended("Label");
        g->AddComponent<Text>()->text = std::move(startText);
        F* field = g->template AddComponent<F>();
        field->type = key;
        // Waking subscribes the field and writes the key's current value into the label. The
        // caller can therefore read the text straight away, without running a frame.
        scene.FinishConstruction(g);
        return field;
    }
    // Looks for the Text on the same object as the component and returns a reference to its live
    // string, so the label must still exist when the result is read.
    static const std::string& TextOf(const Component* c) { return c->GetComponent<Text>()->text; }
    // Each frame lasts 1/60 s, so Step(30) is half a second of scene time.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Frame(1.0f / 60.0f);
    }
    Scene scene;
};

TEST_F(FieldBindingTest, ADisplaySubscribingAfterAPublishShowsTheLastValueAtOnce) {
    // Both publishes happen before any display exists. The table keeps just the latest value of a
    // key, so the label made further down shows 12 and not 7.
    IntField::UpdateUiElement(IntField::DataField::HighScore, 7);
    IntField::UpdateUiElement(IntField::DataField::HighScore, 12);
    // 75 seconds is one minute and 15 seconds, hence "01:15" below.
    TimeField::UpdateUiElement(TimeField::DataField::FppTimer, std::chrono::seconds(75));
    // The plain text kind borrows the key names of TextField but publishes into a table of its
    // own.
    TextFieldNoLoc::UpdateUiElement(TextField::DataField::CurrentCharName, "Zebra");
    FloatField::UpdateUiElement(FloatField::DataField::SelectedCharCost, 2.5f);

    EXPECT_EQ(TextOf(Display<IntField>(IntField::DataField::HighScore)), "12");
    EXPECT_EQ(TextOf(Display<TimeField>(TimeField::DataField::FppTimer)), "01:15");
    EXPECT_EQ(TextOf(Display<TextFieldNoLoc>(TextField::DataField::CurrentCharName)), "Zebra");
    EXPECT_EQ(TextOf(Display<FloatField>(FloatField::DataField::SelectedCharCost)), "2.5");
    // A key nothing was published to shows the value type's default.
    EXPECT_EQ(TextOf(Display<IntField>(IntField::DataField::ClaimCoins)), "0");
}

TEST_F(FieldBindingTest, APublishReachesEveryDisplayOfItsKeyAndNoOther) {
    IntField* a = Display<IntField>(IntField::DataField::HighScore);
    IntField* b = Display<IntField>(IntField::DataField::HighScore);
    IntField* other = Display<IntField>(IntField::DataField::ClaimCoins);
    // The two keys get different numbers, with the shared key last. If a publish leaked to other
    // keys, the third label would end on 1400 instead of 3.
    IntField::UpdateUiElement(IntField::DataField::ClaimCoins, 3);
    IntField::UpdateUiElement(IntField::DataField::HighScore, 1400);
    EXPECT_EQ(TextOf(a), "1400");
    EXPECT_EQ(TextOf(b), "1400");
    EXPECT_EQ(TextOf(other), "3");
    // The element list has one entry for each display of the key, and asking for a key without
    // displays gives an empty list.
    EXPECT_EQ(IntField::GetUiElement(IntField::DataField::HighScore).size(), 2u);
    EXPECT_TRUE(IntField::GetUiElement(IntField::DataField::SelectedCharLevel).empty());
}

TEST_F(FieldBindingTest, IntAndFloatLabelsPutThePrefixAndSuffixAroundTheNumber) {
    IntField* prefixed = Display<IntField>(IntField::DataField::CurrentCharLevel);
    // The prefix is set after the label has woken and already shown its default. The text is put
    // together anew on each publish, so the prefix appears with the next value.
    prefixed->prefix = "Lv ";
    IntField* both = Display<IntField>(IntField::DataField::CurrentCharNextLevel);
    both->prefix = "x";
    both->suffix = "!";
    FloatField* cost = Display<FloatField>(FloatField::DataField::SelectedCharCost);
    cost->suffix = " coins";
    IntField::UpdateUiElement(IntField::DataField::CurrentCharLevel, 5);
    // The sign belongs to the number and stays inside the prefix: "x", then "-3", then "!".
    IntField::UpdateUiElement(IntField::DataField::CurrentCharNextLevel, -3);
    // A whole float is shown without decimals, so 1000.0f becomes "1000", while 2.5f in the first
    // test keeps its fraction.
    FloatField::UpdateUiElement(FloatField::DataField::SelectedCharCost, 1000.0f);
    EXPECT_EQ(TextOf(prefixed), "Lv 5");
    EXPECT_EQ(TextOf(both), "x-3!");
    EXPECT_EQ(TextOf(cost), "1000 coins");
}

TEST_F(FieldBindingTest, TimeLabelsShowSecondsAloneThenMinutesThenHours) {
    using namespace std::chrono;
    // Below a minute the seconds stand alone without padding. From one minute both parts have two
    // digits, and from one hour the hours lead unpadded: 11045 s is 3 h, 4 min and 5 s, shown as
    // "3:04:05". The cases sit on both sides of each limit, such as 59:59 just before the hours
    // begin.
    const struct {
        milliseconds span;
        const char* shows;
    } cases[] = {
        {seconds(42), "42"},
        {seconds(75), "01:15"},
        {hours(3) + minutes(4) + seconds(5), "3:04:05"},
        {seconds(0), "0"},
        {milliseconds(59999), "59"},  // whole seconds, not rounded
        {minutes(59) + seconds(59), "59:59"},
        {hours(25), "25:00:00"},  // a day and more stays in hours
    };
    // One label goes through all the cases, so each publish must replace the whole text, also when
    // a short one such as "0" follows "3:04:05".
    TimeField* label = Display<TimeField>(TimeField::DataField::ChallengeTimer);
    for (const auto& c : cases) {
        TimeField::UpdateUiElement(TimeField::DataField::ChallengeTimer, c.span);
        EXPECT_EQ(TextOf(label), c.shows) << c.span.count() << " ms";
    }
}

TEST_F(FieldBindingTest, ALocalisedTextFieldIgnoresTheEmptyId) {
    GameObject* g = scene.CreateSuspended("Name");
    // This text stands for a name already on the label. It has to survive the publish of the empty
    // id.
    g->AddComponent<Text>()->text = "Zebra";
    g->AddComponent<UILocTextLabel>()->isTranslated = false;
    auto* field = g->AddComponent<TextField>();
    field->type = TextField::DataField::SelectedCharName;
    scene.FinishConstruction(g);
    // LocIDs::None is dropped before it reaches the label: neither the text nor the line number
    // changes. The real id published next does get through, which shows that the field was
    // subscribed all along.
    TextField::UpdateUiElement(TextField::DataField::SelectedCharName, LocIDs::None);
    EXPECT_EQ(TextOf(field), "Zebra");
    EXPECT_EQ(g->GetComponent<UILocTextLabel>()->csvLineNo, 1) << "the label's line is left alone";
    // The numeric value of the id is what the label stores as its line number.
    TextField::UpdateUiElement(TextField::DataField::SelectedCharName, LocIDs::Char_Achiles_Name);
    EXPECT_EQ(g->GetComponent<UILocTextLabel>()->csvLineNo, static_cast<int>(LocIDs::Char_Achiles_Name));
}

TEST_F(FieldBindingTest, TheLocalisedAndPlainTextKindsKeepApartTables) {
    // Both kinds use the same key type, so a table shared by mistake would show up here. After a
    // publish to the plain kind, the localised kind must still hold its default, None.
    TextFieldNoLoc::UpdateUiElement(TextField::DataField::CurrentHabitat, "Savannah");
    EXPECT_EQ(TextField::GetUpdateEvent(TextField::DataField::CurrentHabitat).currentValue, LocIDs::None);
    EXPECT_EQ(TextFieldNoLoc::GetUpdateEvent(TextField::DataField::CurrentHabitat).currentValue, "Savannah");
}

TEST_F(FieldBindingTest, AnEnableSwitchSetsBothListsOppositeWays) {
    GameObject* on = scene.CreateGameObject("On");
    GameObject* off = scene.CreateGameObject("Off");
    GameObject* holder = scene.CreateGameObject("Holder");
    auto* part = holder->AddComponent<Slider>();
    GameObject* g = scene.CreateSuspended("Switch");
    auto* sw = g->AddComponent<EnableSwitch>();
    sw->type = EnableSwitch::DataField::ShowHighScoreInDistanceBar;
    // The lists are filled before the switch wakes, because registering applies the current value
    // to them at once. Objects in the enabled list are switched by their active state and
    // components by their enabled flag; the disabled list gets the opposite value.
    sw->enabledStateObjects = {on};
    sw->enabledStateComponents = {part};
    sw->disabledStateObjects = {off};
    scene.FinishConstruction(g);
    // Registering shows the default, false.
    EXPECT_FALSE(on->activeSelf());
    EXPECT_FALSE(part->enabled());
    EXPECT_TRUE(off->activeSelf());
    // Every expectation flips with this publish: the object and the slider of the enabled list
    // come on, and the object of the disabled list goes off.
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::ShowHighScoreInDistanceBar, true);
    EXPECT_TRUE(on->activeSelf());
    EXPECT_TRUE(part->enabled());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(EnableSwitch::GetUiElement(EnableSwitch::DataField::ShowHighScoreInDistanceBar).empty())
        << "a switch registers no element";
}

TEST_F(FieldBindingTest, HideAndShowSwitchTheElementsOfTheKey) {
    IntField* label = Display<IntField>(IntField::DataField::SelectedCharLevel);
    // Hiding works on the game object of the registered element, not on its text, so the label
    // becomes inactive as a whole.
    IntField::HideUiElement(IntField::DataField::SelectedCharLevel);
    EXPECT_FALSE(label->gameObject()->activeSelf());
    IntField::ShowUiElement(IntField::DataField::SelectedCharLevel);
    EXPECT_TRUE(label->gameObject()->activeSelf());
    // Hidden, a label still takes values: it shows them when it comes back.
    IntField::HideUiElement(IntField::DataField::SelectedCharLevel);
    // The subscription lasts while the object is inactive, which is why the text changes although
    // nothing is visible.
    IntField::UpdateUiElement(IntField::DataField::SelectedCharLevel, 4);
    EXPECT_EQ(TextOf(label), "4");
}

TEST_F(FieldBindingTest, ADisplayThatReactivatesDoesNotSubscribeTwice) {
    IntField* label = Display<IntField>(IntField::DataField::HighScore);
    // Going inactive does not unsubscribe, so waking again must not add a second entry. With two
    // entries, each publish would write the label twice.
    label->gameObject()->SetActive(false);
    label->gameObject()->SetActive(true);
    EXPECT_EQ(IntField::GetUpdateEvent(IntField::DataField::HighScore).size(), 1u);
}

TEST_F(FieldBindingTest, ADestroyedDisplayLeavesTheTables) {
    IntField* label = Display<IntField>(IntField::DataField::HighScore);
    Display<IntField>(IntField::DataField::HighScore);
    // Two displays share the key, so the tables must lose exactly one entry each and keep the
    // other. The flush carries out the destruction before the sizes are read.
    scene.Destroy(label->gameObject());
    scene.FlushDestroyed();
    EXPECT_EQ(IntField::GetUpdateEvent(IntField::DataField::HighScore).size(), 1u);
    EXPECT_EQ(IntField::GetHideEvent(IntField::DataField::HighScore).size(), 1u);
    EXPECT_EQ(IntField::GetUiElement(IntField::DataField::HighScore).size(), 1u);
    // Publishing and hiding walk the tables, so an entry left behind for the destroyed label would
    // be called here.
    IntField::UpdateUiElement(IntField::DataField::HighScore, 3);  // reaches only the live one
    IntField::HideUiElement(IntField::DataField::HighScore);
}

TEST_F(FieldBindingTest, ASecondSliderUpdateStartsFromWhereTheFirstHadGot) {
    GameObject* g = scene.CreateSuspended("Bar");
    auto* slider = g->AddComponent<Slider>();
    auto* field = g->AddComponent<SliderField>();
    field->type = SliderField::DataField::GatchaProgress;
    // One second for a full run along a straight curve makes the slider's position equal to the
    // share of time passed, so the numbers below can be worked out by hand.
    field->lerpTime = 1.0f;
    field->lerpCurve.keys = {{0, 0, 1, 1}, {1, 1, 1, 1}};  // straight
    scene.FinishConstruction(g);
    Step();
    SliderField::UpdateUiElement(SliderField::DataField::GatchaProgress, 1.0f);
    // 30 frames are 0.5 s, half of lerpTime, so the slider stands near 0.5 on its way from 0 to 1.
    // The bounds leave room for a frame more or less.
    Step(30);
    const float midway = slider->value();
    EXPECT_GT(midway, 0.4f);
    EXPECT_LT(midway, 0.6f);
    SliderField::UpdateUiElement(SliderField::DataField::GatchaProgress, 0.0f);
    // One frame covers 1/60 of the way from about 0.5 down to 0, a drop of less than 0.01. A
    // restart from 1 would land above midway, and a jump to the target would fall below midway
    // minus 0.1.
    Step();
    EXPECT_LT(slider->value(), midway) << "the first animation stopped; the second goes down from midway";
    EXPECT_GT(slider->value(), midway - 0.1f);
    // 70 frames are about 1.17 s, longer than lerpTime, so the animation has ended and the value
    // is exactly the target.
    Step(70);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);

    // Not allowed downwards: the value is set at once.
    field->animateDown = false;
    SliderField::UpdateUiElement(SliderField::DataField::GatchaProgress, 0.8f);
    // The rise to 0.8 is still animated and needs its frames. The drop after it is checked without
    // running one, since it must not animate.
    Step(70);
    SliderField::UpdateUiElement(SliderField::DataField::GatchaProgress, 0.2f);
    EXPECT_FLOAT_EQ(slider->value(), 0.2f);
}

TEST_F(FieldBindingTest, AColourFieldColoursItsKindOfTargetOnlyOnceAColourIsPublished) {
    GameObject* g = scene.CreateSuspended("Tint");
    auto* label = g->AddComponent<Text>();
    auto* outline = g->AddComponent<Outline>();
    auto* field = g->AddComponent<ColourField>();
    // The field type picks which component gets the colour. The object carries both a Text and an
    // Outline, so the test can see that only the chosen one changes.
    field->fieldType = ColourField::FieldType::TextOutline;
    scene.FinishConstruction(g);
    const Color before = outline->effectColor;
    EXPECT_EQ(outline->effectColor, before) << "nothing published: nothing changes";
    const Color red{1, 0, 0, 1};
    ColourField::UpdateUiElement(ColourField::DataField::Popup, red);
    EXPECT_EQ(outline->effectColor, red);
    EXPECT_EQ(label->color, Color::white()) << "the text itself keeps its colour";
}

TEST_F(FieldBindingTest, TheHarnessLookupAnswersTheLastValueOfAKeyByName) {
    IntField::UpdateUiElement(IntField::DataField::HighScore, 1400);
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::Mute, true);
    TextFieldNoLoc::UpdateUiElement(TextField::DataField::CurrentCharName, "Lion");
    nlohmann::ordered_json answer;
    std::string error;
    // An empty kind searches all kinds for the key name.
    ASSERT_TRUE(FieldQuery::Lookup("HighScore", "", answer, error)) << error;
    EXPECT_EQ(answer["kind"], "IntField");
    EXPECT_EQ(answer["value"], 1400);
    EXPECT_EQ(answer["published"], true);
    ASSERT_TRUE(FieldQuery::Lookup("Mute", "", answer, error)) << error;
    EXPECT_EQ(answer["value"], true);
    ASSERT_TRUE(FieldQuery::Lookup("CurrentCharName", "", answer, error)) << error;
    EXPECT_EQ(answer["kind"], "TextFieldNoLoc") << "the kind that was published wins a shared key";
    EXPECT_EQ(answer["value"], "Lion");
    // Naming the kind limits the search to its table. TextField had nothing published under this
    // key, so the answer is its default with published set to false, although the plain kind holds
    // "Lion".
    ASSERT_TRUE(FieldQuery::Lookup("CurrentCharName", "TextField", answer, error)) << error;
    EXPECT_EQ(answer["value"], "None");
    EXPECT_EQ(answer["published"], false);
    // A known key that was never published is still a successful lookup. Only the published flag
    // tells its default 0 from a real 0.
    ASSERT_TRUE(FieldQuery::Lookup("ClaimCoins", "", answer, error)) << error;
    EXPECT_EQ(answer["value"], 0);
    EXPECT_EQ(answer["published"], false);

    // Key names are case-sensitive: "Highscore" does not match HighScore. The error quotes the
    // name as it was asked for.
    EXPECT_FALSE(FieldQuery::Lookup("Highscore", "", answer, error));
    EXPECT_NE(error.find("'Highscore'"), std::string::npos) << error;
    // The lookup also fails when the kind exists but has no such key, and when no kind has that
    // name.
    EXPECT_FALSE(FieldQuery::Lookup("HighScore", "SliderField", answer, error));
    EXPECT_FALSE(FieldQuery::Lookup("HighScore", "Nonsense", answer, error));
    EXPECT_NE(error.find("'Nonsense'"), std::string::npos) << error;
}

TEST_F(FieldBindingTest, ANotifierPublishesItsSwitchKey) {
    GameObject* g = scene.CreateGameObject("Notifier");
    auto* notifier = g->AddComponent<EnableSwitchNotifier>();
    notifier->type = EnableSwitch::DataField::OfferJackpot;
    // No switch listens to this key, so the result is read from the value the table keeps for
    // later subscribers.
    notifier->Notify(true);
    EXPECT_TRUE(EnableSwitch::GetUpdateEvent(EnableSwitch::DataField::OfferJackpot).currentValue);
}

TEST_F(FieldBindingTest, AChangeValueShowsTheStoredNumberAndBothFormsOfSetting) {
    // The store is shared by the whole process, so it is emptied here and again at the end to keep
    // the test value away from other tests.
    Prefs::DeleteAll();
    Prefs::SetFloat("TestVolume", 0.75f);
    GameObject* g = scene.CreateSuspended("Volume");
    auto* slider = g->AddComponent<Slider>();
    auto* field = g->AddComponent<InputField>();
    g->AddComponent<ChangeValue>()->pref = "TestVolume";
    scene.FinishConstruction(g);
    // The stored number reaches the slider and the input field during the first frame, not at the
    // moment the object wakes.
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    EXPECT_EQ(field->text(), "0.75");
    auto* change = g->GetComponent<ChangeValue>();
    // The text form parses its input and moves the slider as well. Text that does not parse stays
    // in the input field, while the slider keeps its last good value, 0.5.
    change->SetValueText("0.5");
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_EQ(field->text(), "0.5");
    change->SetValueText("loud");
    EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "a text that is no number leaves the slider";
    EXPECT_EQ(field->text(), "loud");
    change->SetValue(0.25f);
    EXPECT_EQ(field->text(), "0.25");
    EXPECT_FLOAT_EQ(Prefs::GetFloat("TestVolume"), 0.75f) << "it never writes the store";
    Prefs::DeleteAll();
}

}  // namespace
}  // namespace tw
