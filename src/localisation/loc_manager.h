#pragma once
// The interface texts by line number of the "Loc_Strings" table (data/Loc_Strings.csv, tab
// separated: a key column, then one column per LocManager::Languages value). One per game.
//
// The chosen language is stored under "CurrentLanguage" in the Language numbering that
// Localisation writes (stored progress relies on it); this manager's own numbering differs, so
// it translates the stored value by language name when it reads or writes it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localisation/loc_ids.h"
#include "localisation/localisation.h"
#include "platform/scene/component.h"
#include "util/stored_keys.h"

namespace tw {

class LocManager : public Behaviour {
public:
    enum class Languages : int32_t {
        English = 0,
        French = 1,
        Italian = 2,
        German = 3,
        Spanish = 4,
        Chinese_Simplified = 5,
        Chinese_Traditional = 6,
        Japanese = 7,
        Korean = 8,
        Brazilian_Portuguese = 9,
        Russian = 10,
        Thai = 11,
        Arabic = 12,
    };
    TW_ENUM_IN_CLASS(Languages, English, French, Italian, German, Spanish, Chinese_Simplified, Chinese_Traditional,
                     Japanese, Korean, Brazilian_Portuguese, Russian, Thai, Arabic)
    static constexpr int NumLanguages = 13;
    static constexpr const char* locFileName = "Loc_Strings";
    static constexpr std::string_view playerPrefsKey = StoredKeys::CurrentLanguage.name;

    struct LanguageStrings {
        std::vector<std::string> strings;  // indexed by Languages value
    };

    // Scene settings.
    Languages defaultLanguage = Languages::English;
    std::vector<Languages> fontChangeLanguages;
    std::vector<Languages> languagesToUseDifferentSizes;
    std::vector<float> languageSizePercentages;
    std::string regularFont;       // family names; empty lets the text system pick by language
    std::string extraSupportFont;
    std::string tableFile;         // empty: <data>/Loc_Strings.csv

    std::vector<LanguageStrings> allText;
    Languages currentLanguage = Languages::English;

    static LocManager* instance;

    std::string Get(LocIDs locID) const { return Get(static_cast<int>(locID)); }
    std::string Get(int csvLineNo) const;
    bool Get(int csvLineNo, std::string& output, bool& useExtraSupportFont,
             std::optional<float>& overrideFontSizePercentage) const;
    static std::string GetLater(std::string input) { return input; }

    void SetLanguage(Languages language);
    void SaveLanguageSelection();
    void RefreshAllLocalizedText();

    // Parses the table's text (GetLanguageStrings reads the file and calls this). Every line
    // loads; a short line's missing texts are empty and bad UTF-8 is mended. False when a line
    // was broken; each is logged with `source` and its line number in the file.
    bool LoadTable(std::string_view text, std::string_view source = "Loc_Strings.csv");
    void GetLanguageStrings();

    // The two numberings, translated by language name.
    static Languages FromLanguage(Language language);
    static Language ToLanguage(Languages language);
    static std::string LanguageCode(Languages language) { return tw::LanguageCode(ToLanguage(language)); }
    // The language stored under "CurrentLanguage", read in this manager's numbering.
    Languages StoredLanguage() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    MethodStatus SetLanguageByIndex(int language) {
        if (language < 0 || language >= NumLanguages)
            return MethodStatus::Failed("the language is a number from 0 to " + std::to_string(NumLanguages - 1));
        SetLanguage(static_cast<Languages>(language));
        return {};
    }
    bool owner_ = false;  // this object is the published instance
};

}  // namespace tw
