// The language preview scene as content builds it: every label shows its line (or its English
// wording's translation) in each language, with that language's code and a font that has
// every glyph.
#include <gtest/gtest.h>

#include "localisation/loc_manager.h"
#include "localisation/localisation.h"
#include "localisation/localisation_string_finder.h"
#include "localisation/register_localisation.h"
#include "localisation/ui_loc_text_label.h"
#include "loc_fixture.h"
#include "platform/content/content.h"
#include "platform/gui/register_gui.h"
#include "platform/render/register_render.h"
#include "platform/render/text/text.h"
#include "platform/render/world_text.h"

namespace tw::test {
namespace {

// Registers the render, GUI and localisation components after LocTest has reset the shared state
// and before the test body loads the scene that uses them.
class LanguagesSceneTest : public LocTest {
protected:
    void SetUp() override {
        LocTest::SetUp();
        RegisterRenderComponents();
        RegisterGuiComponents();
        RegisterLocalisationComponents();
    }
};

TEST_F(LanguagesSceneTest, EveryLanguageShowsItsOwnTexts) {
    Content content(TW_TEST_DATA_DIR);
    ASSERT_TRUE(content.LoadProject());
    Scene live("languages");
    ASSERT_TRUE(content.LoadScene(live, "languages"));
    for (const auto& e : content.errors()) ADD_FAILURE() << e.ToString();
    // One frame lets the loaded components start, which is when a stored language is read, so a
    // late start cannot undo the choices made in the loop.
    live.Frame(1.0f / 60.0f);
    ASSERT_NE(LocManager::instance, nullptr);
    ASSERT_NE(Localisation::Inst(), nullptr);
    std::vector<UILocTextLabel*> lines = LocManager::instance->gameObject()->GetComponentsInChildren<UILocTextLabel>();
    std::vector<LocalisationStringFinder*> finders =
        LocManager::instance->gameObject()->GetComponentsInChildren<LocalisationStringFinder>();
    // The minimums keep the loops below from passing on empty lists.
    ASSERT_GE(lines.size(), 4u);
    ASSERT_GE(finders.size(), 1u);
    ASSERT_TRUE(TextSystem::Get().Init());

    for (int i = 0; i < LocManager::NumLanguages; ++i) {
        // The index is in LocManager's numbering and has to be converted: 5 is Simplified Chinese
        // here, but Japanese as a Language.
        auto mine = static_cast<LocManager::Languages>(i);
        Language language = LocManager::ToLanguage(mine);
        SCOPED_TRACE(LanguageName(language));
        // Numbered lines and English wordings have separate current languages, so both are
        // switched before anything is compared. The frame afterwards gives the world texts a
        // chance to take over the new text and font.
        LocManager::instance->SetLanguage(mine);
        Localisation::SetLanguage(language);
        live.Frame(1.0f / 60.0f);
        std::string code = LanguageCode(language);
        for (UILocTextLabel* label : lines) {
            Text* text = label->GetComponent<Text>();
            EXPECT_EQ(text->text, LocManager::instance->Get(label->csvLineNo)) << label->name();
            EXPECT_EQ(text->language, code) << label->name();
        }
        for (LocalisationStringFinder* finder : finders) {
            Text* text = finder->GetComponent<Text>();
            EXPECT_EQ(text->text, Localisation::GetLocalisedString(finder->EnglishVersion)) << finder->name();
            // GetLocalisedString returns the English wording when a lookup fails, so the equality
            // above would also hold for an untranslated text. This check catches that case.
            // English is left out because there the two are meant to be equal.
            if (language != Language::English) {
                EXPECT_NE(text->text, finder->EnglishVersion) << finder->name();
            }
            EXPECT_EQ(text->language, code) << finder->name();
        }
        // What the preview draws: the mirrored world texts, in their fonts, with no missing glyph.
        for (WorldText* world : LocManager::instance->gameObject()->GetComponentsInChildren<WorldText>()) {
            EXPECT_EQ(world->text, world->GetComponent<Text>()->text) << world->name();
            TextStyle style;
            style.language = world->language;
            style.font = world->font;
            EXPECT_EQ(TextSystem::Get().Measure(world->text, style).missingGlyphs, 0) << world->name();
        }
    }
}

}  // namespace
}  // namespace tw::test
