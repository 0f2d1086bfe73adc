/*
 * Loads a tab-separated table of interface texts into memory and answers lookups by 1-based row id
 * in the current language. Awake publishes the first instance and reads the table; Start then
 * takes the stored language, lets a recognised command-line code replace it, and refreshes the
 * labels, link openers and image switches below this object. SetLanguage changes the language in
 * memory and refreshes again, while SaveLanguageSelection is the separate step that writes it to
 * storage.
 */
#include "localisation/loc_manager.h"

#include <filesystem>

#include "localisation/device_locale.h"
#include "localisation/localised_image_switch.h"
#include "localisation/localised_url_opener.h"
#include "localisation/ui_loc_text_label.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/content/content.h"
#include "platform/content/content_file.h"
#include "platform/scene/game_object.h"
#include "platform/store/prefs.h"

namespace tw {

LocManager* LocManager::instance = nullptr;

namespace {
bool IsBlank(std::string_view line) {
    for (char c : line)
        if (!(c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f')) return false;
    return true;
}
}  // namespace

// Goes through the names because the numbers disagree: Language::Japanese is 5, while 5 here is
// Chinese_Simplified, so a plain cast would pick the wrong column. Japanese comes out as 7. A
// value with no matching name gives English.
LocManager::Languages LocManager::FromLanguage(Language language) {
    std::string name = LanguageName(language);
    if (name == "Chinese") name = "Chinese_Simplified";  // the only name the two lists spell differently
    long long v = 0;
    if (EnumInfoOf<Languages>().ValueOf(name, v)) return static_cast<Languages>(v);
    return Languages::English;
}

// The way back, with the same special case: Chinese_Simplified (5) becomes Language::Chinese (7).
Language LocManager::ToLanguage(Languages language) {
    const std::string* name = EnumInfoOf<Languages>().NameOf(static_cast<long long>(language));
    if (!name) return Language::English;
    if (*name == "Chinese_Simplified") return Language::Chinese;
    return ParseLanguage(*name).value_or(Language::English);
}

LocManager::Languages LocManager::StoredLanguage() const {
    if (!StoredKeys::Has(StoredKeys::CurrentLanguage)) return defaultLanguage;
    int v = StoredKeys::ReadInt(StoredKeys::CurrentLanguage, static_cast<int>(ToLanguage(defaultLanguage)));
    // Checked before the cast because FromLanguage would turn a damaged value into English instead
    // of the scene's defaultLanguage.
    if (v < 0 || v >= NumLanguages) {
        Debug::LogWarning("LocManager: stored \"CurrentLanguage\" " + std::to_string(v) +
                          " is no language; using the default");
        return defaultLanguage;
    }
    return FromLanguage(static_cast<Language>(v));
}

// Drops the font and size hints. An id outside the table gives an empty string, while a row with
// no text in this language gives "[MISSING!]".
std::string LocManager::Get(int csvLineNo) const {
    std::string out;
    bool extra = false;
    std::optional<float> factor;
    Get(csvLineNo, out, extra, factor);
    return out;
}

bool LocManager::Get(int csvLineNo, std::string& output, bool& useExtraSupportFont,
                     std::optional<float>& overrideFontSizePercentage) const {
    // The outputs are reset before the range check, so a false return leaves nothing from an
    // earlier call in the caller's variables.
    output.clear();
    useExtraSupportFont = false;
    overrideFontSizePercentage.reset();
    // Ids start at 1: id 1 reads allText[0]. Testing for less than 1 first keeps a negative id
    // from turning into a huge unsigned index.
    if (csvLineNo < 1 || static_cast<size_t>(csvLineNo) > allText.size()) return false;
    const auto& cells = allText[static_cast<size_t>(csvLineNo) - 1].strings;
    size_t column = static_cast<size_t>(currentLanguage);
    output = column < cells.size() ? cells[column] : std::string();
    if (output.empty()) output = "[MISSING!]";
    for (Languages l : fontChangeLanguages)
        if (l == currentLanguage) useExtraSupportFont = true;
    // The two lists pair up by index: a language at position 2 takes languageSizePercentages[2]. A
    // position beyond the end of the percentage list sets no override, and if a language is listed
    // twice the later percentage wins.
    for (size_t i = 0; i < languagesToUseDifferentSizes.size(); ++i) {
        if (languagesToUseDifferentSizes[i] != currentLanguage) continue;
        if (i < languageSizePercentages.size()) overrideFontSizePercentage = languageSizePercentages[i];
    }
    return true;
}

void LocManager::SetLanguage(Languages language) {
    currentLanguage = language;
    RefreshAllLocalizedText();
}

void LocManager::SaveLanguageSelection() {
    StoredKeys::WriteInt(StoredKeys::CurrentLanguage, static_cast<int>(ToLanguage(currentLanguage)));
    Prefs::Save();
}

void LocManager::RefreshAllLocalizedText() {
    GameObject* root = gameObject();
    if (!root) return;
    for (UILocTextLabel* label : root->GetComponentsInChildren<UILocTextLabel>(true)) label->RefreshText();
    for (LocalisedURLOpener* opener : root->GetComponentsInChildren<LocalisedURLOpener>(true)) opener->RefreshURL();
    for (LocalisedImageSwitch* image : root->GetComponentsInChildren<LocalisedImageSwitch>(true)) image->UpdateImage();
}

bool LocManager::LoadTable(std::string_view text, std::string_view source) {
    std::string all(text);
    for (size_t at = 0; (at = all.find("\r\n", at)) != std::string::npos;) all.replace(at, 2, "\n");
    // A broken line keeps its place (the line numbers are the text ids) and loses only what is
    // broken in it; the rest of the table loads.
    std::vector<LanguageStrings> table;
    bool clean = true;
    auto where = [&](int lineNo) { return std::string(source) + ":" + std::to_string(lineNo) + ": "; };
    size_t start = 0;
    for (int lineNo = 1; start <= all.size(); ++lineNo) {
        size_t nl = all.find('\n', start);
        std::string line = all.substr(start, (nl == std::string::npos ? all.size() : nl) - start);
        start = nl == std::string::npos ? all.size() + 1 : nl + 1;
        if (IsBlank(line) && line != " ") continue;
        if (size_t bad = Utf8::FirstInvalid(line); bad != std::string::npos) {
            Utf8::Repair(line);
            Debug::LogError(where(lineNo) + "not valid UTF-8 (at byte " + std::to_string(bad + 1) +
                            " of the line); the broken bytes show as U+FFFD");
            clean = false;
        }
        // rest is a view into line, so the repair has to come before this point. The text up to
        // the first tab is the key and is dropped, which puts English in strings[0]; a line with
        // no tab is taken whole as one cell.
        size_t tab = line.find('\t');
        std::string_view rest = tab == std::string::npos ? std::string_view(line) : std::string_view(line).substr(tab + 1);
        LanguageStrings entry;
        size_t cellStart = 0;
        while (true) {
            size_t t = rest.find('\t', cellStart);
            entry.strings.emplace_back(rest.substr(cellStart, t == std::string_view::npos ? std::string_view::npos
                                                                                          : t - cellStart));
            if (t == std::string_view::npos) break;
            cellStart = t + 1;
        }
        if (entry.strings.size() < NumLanguages) {
            Debug::LogError(where(lineNo) + "Incorrect number of columns (has " + std::to_string(entry.strings.size()) +
                            ", expected " + std::to_string(NumLanguages) + "); the missing texts show as \"[MISSING!]\"\n" +
                            line);
            entry.strings.resize(NumLanguages);
            clean = false;
        }
        table.push_back(std::move(entry));
    }
    allText = std::move(table);
    return clean;
}

void LocManager::GetLanguageStrings() {
    std::filesystem::path file = tableFile;
    if (file.empty()) {
        std::filesystem::path data = Content::Current() ? Content::Current()->dataDir()
                                                        : std::filesystem::path(TW_DEFAULT_DATA_DIR);
        file = data / (std::string(locFileName) + ".csv");
    }
    std::string text, why;
    if (!ContentFile::ReadText(file, text, why)) {
        Debug::LogError("Could not open CSV file " + file.string() + ": " + why);
        // Clearing makes Get return false for every id instead of answering from a table loaded
        // earlier.
        allText.clear();
        return;
    }
    LoadTable(text, file.string());
}

void LocManager::Awake() {
    // A second manager returns before loading a table and leaves owner_ false, so its OnDestroy
    // cannot clear the first one's instance.
    if (instance && instance != this) {
        Debug::LogError("Singleton instance already created");
        return;
    }
    instance = this;
    owner_ = true;
    GetLanguageStrings();
}

void LocManager::Start() {
    currentLanguage = StoredLanguage();
    // `--lang` is a developer's choice for this run.
    if (auto code = DeviceLocale::OverrideCode()) {
        if (auto l = Localisation::LanguageForCode(DeviceLocale::CodeOf(DeviceLocale::Parse(*code))))
            currentLanguage = FromLanguage(*l);
    }
    RefreshAllLocalizedText();
}

void LocManager::OnDestroy() {
    if (owner_ && instance == this) instance = nullptr;
}

void LocManager::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("defaultLanguage", defaultLanguage);
    v("fontChangeLanguages", fontChangeLanguages);
    v("languagesToUseDifferentSizes", languagesToUseDifferentSizes);
    v("languageSizePercentages", languageSizePercentages);
    v("regularFont", regularFont);
    v("extraSupportFont", extraSupportFont);
    v("tableFile", tableFile);
}

void LocManager::Methods(MethodTable& m) {
    // The number passed in follows this manager's Languages order, so 5 means Chinese_Simplified;
    // SetLanguageByIndex checks the range before casting.
    m.Add("SetLanguage", &LocManager::SetLanguageByIndex);
    m.Add("SaveLanguageSelection", &LocManager::SaveLanguageSelection);
    m.Add("RefreshAllLocalizedText", &LocManager::RefreshAllLocalizedText);
}

}  // namespace tw
