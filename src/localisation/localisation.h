#pragma once
// Texts by their English wording: the English-keyed table (one column per Language, header row
// of language names), the language choice (settings key "CurrentLanguage", Language numbering),
// detection of the device language on first start, and per-language fonts (font groups).
// Table, language names and subscribers are shared by every instance for the whole process.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

enum class Language : int32_t {
    English = 0,
    French = 1,
    Italian = 2,
    German = 3,
    Spanish = 4,
    Japanese = 5,
    Chinese_Traditional = 6,
    Chinese = 7,
    Korean = 8,
    Russian = 9,
    Thai = 10,
    Arabic = 11,
    Brazilian_Portuguese = 12,
};
TW_ENUM(Language, English, French, Italian, German, Spanish, Japanese, Chinese_Traditional, Chinese, Korean,
        Russian, Thai, Arabic, Brazilian_Portuguese)

// Enum name ("Chinese_Traditional"); empty for a value out of range.
std::string LanguageName(Language language);
// Case-insensitive parse of an enum name.
std::optional<Language> ParseLanguage(std::string_view name);
// The text system's code: "en", "fr", "it", "de", "es", "ja", "zh-Hant", "zh-Hans", "ko", "ru", "th",
// "ar", "pt".
std::string LanguageCode(Language language);

// One typeface entry: which languages draw with which font family.
struct LanguageSettings {
    std::string font;
    std::vector<Language> languages;
    void Fields(FieldVisitor& v) {
        v("font", font);
        v("languages", languages);
    }
};

// The variants of one typeface across scripts.
struct FontGroup {
    std::vector<LanguageSettings> languageSettings;
    void Fields(FieldVisitor& v) { v("languageSettings", languageSettings); }
};

class LocalisationStringFinder;

class Localisation : public Behaviour {
public:
    static constexpr int NumLanguages = 13;
    using Row = std::vector<std::string>;
    using Table = std::map<std::string, Row, std::less<>>;
    using UpdateLabel = std::function<void()>;

    // Scene settings.
    std::string stringTable = "Localisation.tsv";  // file under the data folder, or an absolute path
    std::vector<FontGroup> fontGroups;
    std::vector<Language> reversedLanguages;
    std::vector<Ref<Text>> languageTexts;

    // Shared state.
    static std::optional<Table> strings;       // key: English text upper-cased
    static std::vector<std::string> LanguageNames;
    static bool CurrentReverseStrings;

    // LanguageUpdated: callbacks fired after every language change. Subscribe returns a handle
    // for Unsubscribe; a callback may unsubscribe itself while the event fires.
    static int Subscribe(UpdateLabel callback);
    static void Unsubscribe(int handle);
    static size_t SubscriberCount();

    // The instance; looked up among the current scene's live objects on first use.
    static Localisation* Inst();

    // Settings-backed properties. The current language is the run's language while one is set.
    static Language CurrentLanguage();
    static bool LanguageDetected();

    // `--lang`: the language of this run only. Lookups use it until the player picks a language
    // (SetLanguage, which stores the choice and ends it); it is never stored itself.
    static void SetRunLanguage(Language language);
    static std::optional<Language> RunLanguage();

    static std::string GetLocalisedString(const std::string& englishVersion);
    static bool CheckLocalisedString(const std::string& s);
    static void SetLanguage(Language language);
    static void SetLanguage(std::string_view name);  // unknown names log an error and change nothing
    static void CycleLanguage();

    static const FontGroup* GetFontGroup(const std::string& currentFont);
    static std::optional<std::string> GetLocalisedFont(const std::string& font);
    static std::optional<std::string> GetLocalisedFont(const Text& label) { return GetLocalisedFont(label.font); }
    static std::optional<std::string> GetLocalisedFont(const LocalisationStringFinder& label);
    static void LocaliseLabel(LocalisationStringFinder& label);

    // Parses a table's text; nothing (with the error logged) for a bad header.
    // `source` names the table in messages about broken UTF-8 (mended, line by line).
    static std::optional<Table> ReadStringTable(std::string_view table, std::string_view source = "Localisation.tsv");
    static void ReloadDictionary();
    static void UpdateLanguage();
    // The characters in reverse order (UTF-16 code units; a pair outside the basic plane stays
    // one character, since a swapped pair could not be written back as UTF-8).
    static std::string ReverseString(std::string_view s);

    // The device language mapped to a Language on first start; nothing keeps English.
    static std::optional<Language> MapSystemLanguage(std::string_view code);
    // Every language by its text-system code ("pt" included): for `--lang`.
    static std::optional<Language> LanguageForCode(std::string_view code);
    // Forgets the shared table, names and subscribers (tests, scene switches in tools).
    static void ResetShared();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    static std::optional<Table> ReadOwnTable();
    static void ApplyLanguage(Language language);  // fonts, direction, names, subscribers
    void ApplyLanguageTexts();
    void CycleLanguageNow() { CycleLanguage(); }
    MethodStatus SetLanguageByName(std::string name) {
        if (!ParseLanguage(name)) return MethodStatus::Failed("unknown language \"" + name + "\"");
        SetLanguage(std::string_view(name));
        return {};
    }
};

}  // namespace tw
