/*
 * Checks the components that show localised texts, links, pictures and language buttons, using a
 * small table in which each line after the header suits one kind of component. Several tests hang
 * a component under the manager built in SetUp, change the language and look at what the component
 * then shows. Objects are created suspended so that their fields are set before FinishConstruction
 * wakes them, and work left for the first frame needs a Step as well. Static hooks, the stored
 * preferences and the locale variable outlive a single object, so they are put back after use.
 */
#include <gmock/gmock.h>

#include "localisation/language_container.h"
#include "localisation/localised_image_switch.h"
#include "localisation/localised_url_opener.h"
#include "localisation/region.h"
#include "localisation/replace_has_with_value.h"
#include "localisation/ui_loc_text_label.h"
#include "loc_fixture.h"
#include "platform/gui/button.h"

namespace tw::test {
namespace {

using ::testing::ElementsAre;
using L = LocManager::Languages;

// Line 2: placeholders, line 3: a link whose German cell is empty, line 4: picture names.
std::string LabelTable() {
    std::string table = LocRow("Key", "h") + "\nHello";
    for (int i = 0; i < 13; ++i) table += "\t[1] and [0] ([0])";
    table += "\n";
    std::string link = "Link";
    for (int i = 0; i < 13; ++i) link += i == static_cast<int>(L::German) ? "\t" : "\thttps://x/" + std::to_string(i);
    table += link + "\n";
    std::string pictures = "Picture";
    for (int i = 0; i < 13; ++i) pictures += i == static_cast<int>(L::French) ? "\tpic_fr" : "\tpic_en";
    return table + pictures + "\n";
}

class LabelsTest : public LocTest {
protected:
    // The base SetUp has to run first: it clears LocManager::instance, without which the new
    // manager would be refused as a second one. The last two lists pair up by position, so
    // Japanese gets 0.75 and Russian 0.55.
    void SetUp() override {
        LocTest::SetUp();
        manager = MakeManager(LabelTable());
        manager->regularFont = "Regular";
        manager->extraSupportFont = "Extra";
        manager->fontChangeLanguages = {L::Japanese, L::Arabic};
        manager->languagesToUseDifferentSizes = {L::Japanese, L::Russian};
        manager->languageSizePercentages = {0.75f, 0.55f};
    }
    UILocTextLabel* MakeLabel(int line, int fontSize = 40, const char* name = "Label") {
        GameObject* g = scene.CreateSuspended(name);
        // Labels hang under the manager because SetLanguage refreshes only what is below it.
        g->transform()->SetParent(manager->transform());
        auto* text = g->AddComponent<Text>();
        text->text = "scene text";
        text->fontSize = fontSize;
        auto* label = g->AddComponent<UILocTextLabel>();
        label->csvLineNo = line;
        scene.FinishConstruction(g);
        return label;
    }
    LocManager* manager = nullptr;
};

TEST_F(LabelsTest, LabelShowsItsLineWithFontLanguageAndSize) {
    UILocTextLabel* label = MakeLabel(1, 41);
    Step();
    Text* text = label->GetComponent<Text>();
    const struct {
        L language;
        const char* font;
        const char* code;
        int size;
    } cases[] = {
        {L::Japanese, "Extra", "ja", 30},   // 41 * 0.75 = 30.75, truncated
        {L::Russian, "Regular", "ru", 22},  // from the original size, not from 30
        {L::English, "Regular", "en", 41},  // no factor: the original size comes back
        {L::Arabic, "Extra", "ar", 41},
        {L::Chinese_Traditional, "Regular", "zh-Hant", 41},
        {L::Chinese_Simplified, "Regular", "zh-Hans", 41},
    };
    // The order of the cases matters, since one label goes through them all. Russian gives 41 *
    // 0.55 = 22.55, cut to 22; starting from the Japanese 30 it would give 16.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        manager->SetLanguage(c.language);
        EXPECT_EQ(text->text, "h-" + std::to_string(static_cast<int>(c.language)));
        EXPECT_EQ(text->font, c.font);
        EXPECT_EQ(text->language, c.code);
        EXPECT_EQ(text->fontSize, c.size);
        EXPECT_EQ(label->originalTextSize, 41);
    }
}

TEST_F(LabelsTest, UntranslatedLabelKeepsItsSceneText) {
    UILocTextLabel* label = MakeLabel(1);
    label->isTranslated = false;
    Text* text = label->GetComponent<Text>();
    text->text = "kept";
    // Both ways to a refresh are tried, through the manager and directly. A translated label would
    // have gone from 40 to 30 here, so the unchanged size shows that the whole refresh was
    // skipped, not just the text.
    manager->SetLanguage(L::Japanese);
    label->RefreshText();
    EXPECT_EQ(text->text, "kept");
    EXPECT_EQ(text->fontSize, 40);
    EXPECT_EQ(text->language, "en");
}

TEST_F(LabelsTest, SubstitutionsFillNumberedPlaceholders) {
    UILocTextLabel* label = MakeLabel(2);
    // The second argument decides whether the label is refreshed at once or only keeps the strings
    // for its next refresh.
    label->SetSubstituteStrings({"five", "seven"}, false);
    Text* text = label->GetComponent<Text>();
    EXPECT_EQ(text->text, "scene text");  // not refreshed yet
    label->SetSubstituteStrings({"five", "seven"}, true);
    // The number in the brackets picks the string, not its place in the text, and every occurrence
    // is filled.
    EXPECT_EQ(text->text, "seven and five (five)");
    // The placeholders are filled in order, so a later one inside an earlier substitute is filled too.
    label->SetSubstituteStrings({"[1]", "x"}, true);
    // Filling [0] first gives "[1] and [1] ([1])", and filling [1] then turns all three into "x".
    EXPECT_EQ(text->text, "x and x (x)");
    // An empty list takes the earlier strings away, so the bare placeholders of the table show
    // again.
    label->SetSubstituteStrings({}, true);
    EXPECT_EQ(text->text, "[1] and [0] ([0])");
}

TEST_F(LabelsTest, InvalidLineLeavesTheTextWithAnError) {
    UILocTextLabel* label = MakeLabel(1, 40, "Broken");
    Step();
    // Moving the mark forward leaves only the messages caused by the next call to be compared.
    logStart = LogSystem::LastSeq();
    label->SetCSVLineNo(999);
    EXPECT_EQ(label->GetComponent<Text>()->text, "h-0");
    EXPECT_THAT(Logged(LogLevel::Error), ElementsAre("Invalid loc text on 'Broken CSV Line No '999')"));
}

TEST_F(LabelsTest, LabelWithoutTextComponentIsAnError) {
    GameObject* g = scene.CreateSuspended("Bare");
    g->AddComponent<UILocTextLabel>();
    scene.FinishConstruction(g);
    Step();
    // ElementsAre also fails on extra messages, so the missing component has to be reported
    // exactly once.
    EXPECT_THAT(Logged(LogLevel::Error), ElementsAre("Could not find Text component attached to 'Bare'"));
}

TEST_F(LabelsTest, LinksFallBackOnlyForLiterallyEmptyText) {
    GameObject* g = scene.CreateSuspended("Link");
    g->transform()->SetParent(manager->transform());
    auto* opener = g->AddComponent<LocalisedURLOpener>();
    opener->csvLineNo = 3;
    opener->defaultUrlToOpen = "https://default";
    scene.FinishConstruction(g);
    Step();
    EXPECT_EQ(opener->urlToOpen, "https://x/0");
    manager->SetLanguage(L::German);  // empty cell: "[MISSING!]", not the default
    EXPECT_EQ(opener->urlToOpen, "[MISSING!]");
    opener->csvLineNo = 0;
    opener->RefreshURL();
    EXPECT_EQ(opener->urlToOpen, "");
    std::string opened;
    // The hook catches the address in place of a real opening. It refers to a local variable, so
    // it has to be cleared before the test returns.
    LocalisedURLOpener::openHook = [&](const std::string& url) { opened = url; };
    opener->csvLineNo = 3;
    // The language change also refreshes the opener, which is how the line number set just above
    // takes effect.
    manager->SetLanguage(L::Thai);
    opener->OpenURL();
    LocalisedURLOpener::openHook = nullptr;
    EXPECT_EQ(opened, "https://x/11");
}

TEST_F(LabelsTest, ImageSwitchShowsThePictureTheLineNames) {
    GameObject* g = scene.CreateSuspended("Flag");
    g->transform()->SetParent(manager->transform());
    auto* image = g->AddComponent<LocalisedImageSwitch>();
    image->csvLineNo = 4;
    // The children carry the names found in the table's cells; the component shows the child whose
    // name matches and hides the other.
    GameObject* en = scene.CreateGameObject("pic_en", g->transform());
    GameObject* fr = scene.CreateGameObject("pic_fr", g->transform());
    scene.FinishConstruction(g);
    Step();
    EXPECT_TRUE(en->activeSelf());
    EXPECT_FALSE(fr->activeSelf());
    manager->SetLanguage(L::French);
    EXPECT_FALSE(en->activeSelf());
    EXPECT_TRUE(fr->activeSelf());
    EXPECT_EQ(image->shownPicture, "pic_fr");
    image->csvLineNo = 77;  // invalid: no picture
    image->UpdateImage();
    EXPECT_FALSE(en->activeSelf());
    EXPECT_FALSE(fr->activeSelf());
    EXPECT_FALSE(image->loadedImage);
}

TEST_F(LabelsTest, HashPlaceholdersAreFilledAtTheEndOfTheFrame) {
    Prefs::SetInt("RandomCoinVal", 250);
    // "##" takes its number from this hook, while a single "#" takes the stored RandomCoinVal.
    ReplaceHasWithValue::valRemaining = [] { return 17; };
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"You need ## More coins", "You need 17 More coins"},
        {"## then # stays", "17 then # stays"},  // "##" first: the single "#" is left
        {"Bonus # coins, # total", "Bonus 250 coins, 250 total"},
        {"no marks", "no marks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GameObject* g = scene.CreateSuspended("Hash");
        auto* text = g->AddComponent<Text>();
        text->text = c.text;
        auto* replace = g->AddComponent<ReplaceHasWithValue>();
        scene.FinishConstruction(g);
        EXPECT_EQ(text->text, c.text);  // waits for the end of the frame
        Step();
        EXPECT_EQ(text->text, c.expected);
        EXPECT_EQ(replace->text, c.expected);
        // A text changed later is filled again at the end of that frame.
        text->text = "again #";
        Step();
        EXPECT_EQ(text->text, "again 250");
        // Without this the objects of earlier cases would go on being processed in every later
        // Step.
        scene.DestroyImmediate(g);
    }
    ReplaceHasWithValue::valRemaining = nullptr;
}

TEST_F(LabelsTest, RegionComesFromTheDeviceCountry) {
    const struct {
        const char* locale;
        Region::ERegion region;
        const char* reg;
    } cases[] = {
        {"en_US.UTF-8", Region::ERegion::US, "US"}, {"fr_CA", Region::ERegion::CA, "US"},
        {"en_GB", Region::ERegion::GB, "GB"},       {"es_pe", Region::ERegion::PE, "PE"},
        {"de_DE", Region::ERegion::DE, "DE"},       {"pt_PT", Region::ERegion::JP, "PT"},  // no match: scene value
        {"C", Region::ERegion::JP, ""},
    };
    // The value is copied before the first setenv, which may invalidate the pointer.
    const char* before = std::getenv("LC_ALL");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    // The region and the stored "Reg" can differ. Canada keeps its own region but stores "US", and
    // Portugal, which matches no region, leaves the scene's value alone yet stores "PT".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ::setenv("LC_ALL", c.locale, 1);
        // The run's language says nothing about the country.
        DeviceLocale::Override("ja-JP");
        GameObject* g = scene.CreateSuspended("Region");
        auto* region = g->AddComponent<Region>();
        // None of the locales below is Japanese, so JP in the result can only mean that the
        // scene's value was left alone.
        region->m_currentRegion = Region::ERegion::JP;
        scene.FinishConstruction(g);
        EXPECT_EQ(Region::instance, region);
        EXPECT_EQ(region->m_currentRegion, c.region);
        EXPECT_EQ(Prefs::GetString("Reg"), c.reg);
        EXPECT_EQ(region->viewTrailerString(), Region::ViewTrailerStrings[static_cast<size_t>(c.region)]);
        // Destroying the object also clears Region::instance, so the next case starts without one.
        scene.DestroyImmediate(g);
        EXPECT_EQ(Region::instance, nullptr);
    }
    if (saved) ::setenv("LC_ALL", saved->c_str(), 1);
    else ::unsetenv("LC_ALL");
}

TEST_F(LabelsTest, LanguageListChoiceReachesTheInterfaceTableOnTheNextStart) {
    std::string table = HeaderRow();
    MakeLocalisation(table);
    GameObject* list = scene.CreateGameObject("List");
    GameObject* exampleObject = scene.CreateSuspended("Example");
    exampleObject->transform()->SetParent(list->transform());
    exampleObject->transform()->SetLocalPosition({3, 4, 0});
    auto* button = exampleObject->AddComponent<Button>();
    GameObject* caption = scene.CreateGameObject("Caption", exampleObject->transform());
    caption->AddComponent<Text>();
    scene.FinishConstruction(exampleObject);

    int notified = 0;
    LanguageContainer::UpdateNotificationText = [&] { ++notified; };
    GameObject* containerObject = scene.CreateSuspended("Container");
    auto* container = containerObject->AddComponent<LanguageContainer>();
    container->example = button;
    container->arialFont = "Arial Face";
    // The order is that of the Language numbering, because a button's position becomes the stored
    // value: position 5 is Japanese.
    for (const char* n : {"English", "Français", "Italiano", "Deutsch", "Español", "日本語", "繁體中文", "简体中文",
                          "한국어", "Русский", "ไทย", "العربية", "Português"})
        container->localizedLanguages.push_back(n);
    scene.FinishConstruction(containerObject);
    containerObject->SetActive(false);
    containerObject->SetActive(true);  // populates only once

    std::vector<Button*> buttons = list->GetComponentsInChildren<Button>();
    // Filling the list a second time on reactivation would show up here as more than 13 buttons.
    ASSERT_EQ(buttons.size(), 13u);
    EXPECT_EQ(buttons[0]->GetComponentInChildren<Text>()->text, "ENGLISH");
    Text* japanese = buttons[5]->GetComponentInChildren<Text>();
    EXPECT_EQ(japanese->text, "日本語");
    EXPECT_EQ(japanese->font, "Arial Face");
    EXPECT_EQ(japanese->language, "ja");
    // The position set on the example object carries over to the buttons made from it.
    EXPECT_EQ(buttons[5]->transform()->localPosition(), (Vector3{3, 4, 0}));

    buttons[5]->onClick.Invoke();
    EXPECT_EQ(Prefs::GetInt("CurrentLanguage"), 5);  // the Language numbering
    EXPECT_EQ(notified, 1);
    buttons[0]->onClick.Invoke();
    EXPECT_EQ(Localisation::CurrentLanguage(), Language::English);
    // Japanese is chosen again after English, so that the next start finds 5 in the preferences.
    buttons[5]->onClick.Invoke();
    LanguageContainer::UpdateNotificationText = nullptr;

    // The next start: the interface table shows Japanese, not Simplified Chinese.
    Scene next;
    // The manager from SetUp is still alive in the other scene, so the shared pointer is cleared
    // to let the new one take its place.
    LocManager::instance = nullptr;
    GameObject* g = next.CreateSuspended("Loc");
    auto* m = g->AddComponent<LocManager>();
    m->tableFile = dir.Write("next.csv", LabelTable()).string();
    next.FinishConstruction(g);
    // The stored language is read at the start, not on waking, so one frame has to pass.
    next.Frame(1.0f / 60.0f);
    EXPECT_EQ(m->currentLanguage, L::Japanese);
    // The stored 5 has been translated by language: Japanese is column 7 in this table, where
    // column 5 is Simplified Chinese.
    EXPECT_EQ(m->Get(1), "h-7");
}

}  // namespace
}  // namespace tw::test
