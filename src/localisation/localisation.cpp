/*
 * Translates texts looked up by their English wording, picks matching fonts and keeps the current
 * language for the whole process. Awake caches the first instance, loads the table and applies the
 * current language; Start detects the device language once and then applies a command-line
 * language for this run. A player's choice goes through SetLanguage, which stores it and ends the
 * run language; ApplyLanguage then updates the reversal flag, the language name labels and finally
 * the subscribers. Lookups ask CurrentLanguage at the time of the call, so the new language must
 * be in place before ApplyLanguage runs.
 */
#include "localisation/localisation.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "localisation/device_locale.h"
#include "localisation/localisation_string_finder.h"
#include "platform/base/log.h"
#include "platform/base/utf8.h"
#include "platform/content/content.h"
#include "platform/content/content_file.h"
#include "platform/scene/scene.h"
#include "util/stored_keys.h"

namespace tw {

// Empty before the first load and again after a failed one. GetLocalisedString, GetLocalisedFont
// and LocaliseLabel try to read the table when they find it empty, so a failed load is tried again
// on later calls.
std::optional<Localisation::Table> Localisation::strings;
std::vector<std::string> Localisation::LanguageNames;
bool Localisation::CurrentReverseStrings = false;

namespace {
std::optional<Language>& RunLanguageSlot() {
    static std::optional<Language> language;
    return language;
}

struct Subscriber {
    int handle;
    Localisation::UpdateLabel fn;
};
std::vector<Subscriber>& Subscribers() {
    static std::vector<Subscriber> list;
    return list;
}
// ResetShared leaves this counter alone, so a handle kept from before a reset cannot match a later
// subscriber.
int& NextHandle() {
    static int next = 1;
    return next;
}
Ref<Localisation>& CachedInst() {
    static Ref<Localisation> inst;
    return inst;
}

// Makes the table keys case-insensitive, byte by byte. In the default C locale only a to z change,
// so "é" and "É" give different keys. The unsigned cast matters because toupper is undefined for
// most negative values.
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
// Returns one cell more than there are tabs, so an empty line gives one empty cell and cells[0]
// can be read without a check.
std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.emplace_back(line.substr(start));
            return cells;
        }
        cells.emplace_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}
bool Contains(const std::vector<Language>& list, Language l) {
    return std::find(list.begin(), list.end(), l) != list.end();
}
}  // namespace

std::string LanguageName(Language language) {
    const std::string* name = EnumInfoOf<Language>().NameOf(static_cast<long long>(language));
    return name ? *name : std::string();
}

std::optional<Language> ParseLanguage(std::string_view name) {
    std::string want = Lower(name);
    for (const auto& [member, value] : EnumInfoOf<Language>().members)
        if (Lower(member) == want) return static_cast<Language>(value);
    return std::nullopt;
}

std::string LanguageCode(Language language) {
    switch (language) {
        case Language::English: return "en";
        case Language::French: return "fr";
        case Language::Italian: return "it";
        case Language::German: return "de";
        case Language::Spanish: return "es";
        case Language::Japanese: return "ja";
        case Language::Chinese_Traditional: return "zh-Hant";
        case Language::Chinese: return "zh-Hans";
        case Language::Korean: return "ko";
        case Language::Russian: return "ru";
        case Language::Thai: return "th";
        case Language::Arabic: return "ar";
        case Language::Brazilian_Portuguese: return "pt";
    }
    return "en";
}

int Localisation::Subscribe(UpdateLabel callback) {
    int handle = NextHandle()++;
    Subscribers().push_back({handle, std::move(callback)});
    return handle;
}

void Localisation::Unsubscribe(int handle) {
    auto& list = Subscribers();
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Subscriber& s) { return s.handle == handle; }),
               list.end());
}

size_t Localisation::SubscriberCount() { return Subscribers().size(); }

// Searches the scene when nothing is cached. Null when there is no current scene or it holds no
// Localisation, so callers test the result.
Localisation* Localisation::Inst() {
    Ref<Localisation>& inst = CachedInst();
    if (!inst) {
        if (Scene* scene = Scene::Current()) inst = scene->FindObjectOfType<Localisation>();
    }
    return inst.get();
}

Language Localisation::CurrentLanguage() {
    if (const auto& run = RunLanguageSlot()) return *run;
    int v = StoredKeys::ReadInt(StoredKeys::CurrentLanguage);
    if (v < 0 || v >= NumLanguages) return Language::English;  // a damaged value reads as the default
    return static_cast<Language>(v);
}

bool Localisation::LanguageDetected() { return StoredKeys::ReadFlag(StoredKeys::LanguageDetected); }

void Localisation::SetRunLanguage(Language language) {
    RunLanguageSlot() = language;
    ApplyLanguage(language);
}

std::optional<Language> Localisation::RunLanguage() { return RunLanguageSlot(); }

std::optional<Localisation::Table> Localisation::ReadOwnTable() {
    Localisation* inst = Inst();
    if (!inst) {
        Debug::LogError("Localisation: no Localisation object in the scene to read the string table from");
        return std::nullopt;
    }
    std::filesystem::path file(inst->stringTable);
    if (file.is_relative()) {
        std::filesystem::path data = Content::Current() ? Content::Current()->dataDir()
                                                        : std::filesystem::path(TW_DEFAULT_DATA_DIR);
        file = data / file;
    }
    std::string text, why;
    if (!ContentFile::ReadText(file, text, why)) {
        Debug::LogError("Localisation: could not open the string table " + file.string() + ": " + why);
        return std::nullopt;
    }
    return ReadStringTable(text, file.string());
}

std::optional<Localisation::Table> Localisation::ReadStringTable(std::string_view table, std::string_view source) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = table.find('\n', start);
        lines.emplace_back(table.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    // Broken UTF-8 is mended where it is, so no label ever holds it.
    for (size_t i = 0; i < lines.size(); ++i)
        if (size_t bad = Utf8::FirstInvalid(lines[i]); bad != std::string::npos) {
            Utf8::Repair(lines[i]);
            Debug::LogError(std::string(source) + ":" + std::to_string(i + 1) + ": not valid UTF-8 (at byte " +
                            std::to_string(bad + 1) + " of the line); the broken bytes show as U+FFFD");
        }
    // In a file with CRLF line ends the last cell would otherwise keep a carriage return, and the
    // header check would reject the last language name.
    auto cellsOf = [](std::string_view line) {
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return SplitTabs(line);
    };
    std::vector<std::string> header = cellsOf(lines[0]);
    if (header.size() != NumLanguages) {
        Debug::LogError("Language table invalid: check number of languages in table and enum");
        return std::nullopt;
    }
    // The header must follow the enum order, since rows are later indexed by the Language value:
    // column 5 has to be Japanese for a lookup under Language::Japanese to return Japanese text.
    // Letter case is ignored.
    for (int i = 0; i < NumLanguages; ++i) {
        if (Lower(header[i]) != Lower(LanguageName(static_cast<Language>(i)))) {
            Debug::LogError("Language table invalid: check order and spelling of languages in table and enum");
            return std::nullopt;
        }
    }
    // Set after both header checks, so a rejected table leaves the old names in use.
    LanguageNames = header;
    Table result;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cells = cellsOf(lines[i]);
        // A short row ends the read: the rows before it are kept and those after it are not looked
        // at. An empty line has one cell and so ends it too.
        if (cells.size() < NumLanguages) {
            Debug::LogError("not enough entries for string: " + cells[0]);
            break;
        }
        // Built before the row is moved into the map. "Play" and "PLAY" share a key, and the first
        // row wins.
        std::string key = Upper(cells[0]);
        if (result.count(key)) {
            Debug::LogWarning("Duplicate entry in localisation string table for the English \"" + cells[0] + "\"");
            continue;
        }
        result.emplace(std::move(key), std::move(cells));
    }
    return result;
}

void Localisation::ReloadDictionary() { strings = ReadOwnTable(); }

std::string Localisation::GetLocalisedString(const std::string& englishVersion) {
    if (!strings) ReloadDictionary();
    Language current = CurrentLanguage();
    // English returns the input as it is, with the caller's own capitals, even if the table lacks
    // it. In other languages a miss falls back to the English wording, but an empty cell counts as
    // found and is returned empty.
    if (current == Language::English) return englishVersion;
    if (strings) {
        auto it = strings->find(Upper(englishVersion));
        size_t column = static_cast<size_t>(current);
        if (it != strings->end() && column < it->second.size()) {
            const std::string& cell = it->second[column];
            return CurrentReverseStrings ? ReverseString(cell) : cell;
        }
    }
    Debug::LogError("\"" + englishVersion + "\" not found in localisation table!");
    return englishVersion;
}

// Looks at the table already in memory and does not load one, so it gives false until something
// else has loaded it.
bool Localisation::CheckLocalisedString(const std::string& s) {
    return strings && strings->count(Upper(s)) > 0;
}

void Localisation::SetLanguage(Language language) {
    StoredKeys::WriteInt(StoredKeys::CurrentLanguage, static_cast<int>(language));
    // Must come before ApplyLanguage, or CurrentLanguage would go on returning the run language
    // during the update.
    RunLanguageSlot().reset();  // the player's own choice ends a `--lang` run language
    ApplyLanguage(language);
}

void Localisation::ApplyLanguage(Language language) {
    Localisation* inst = Inst();
    // Set before the labels and subscribers are updated, because a subscriber that translates
    // through GetLocalisedString depends on it. Without an instance the text is not reversed, and
    // the subscribers still fire.
    CurrentReverseStrings = inst && Contains(inst->reversedLanguages, language);
    if (inst) inst->ApplyLanguageTexts();
    UpdateLanguage();
}

void Localisation::SetLanguage(std::string_view name) {
    if (auto l = ParseLanguage(name)) {
        SetLanguage(*l);
        return;
    }
    Debug::LogError("Localisation: unknown language \"" + std::string(name) + "\"");
}

void Localisation::CycleLanguage() {
    // Wraps by remainder: Brazilian_Portuguese is 12, and (12 + 1) % 13 gives 0, English.
    SetLanguage(static_cast<Language>((static_cast<int>(CurrentLanguage()) + 1) % NumLanguages));
}

void Localisation::ApplyLanguageTexts() {
    size_t current = static_cast<size_t>(CurrentLanguage());
    for (const Ref<Text>& ref : languageTexts) {
        Text* label = ref.get();
        if (!label) continue;
        if (current < LanguageNames.size()) label->text = LanguageNames[current];
        // If no entry fits, the font becomes empty here, whereas LocaliseLabel keeps the label's
        // old one.
        label->font = GetLocalisedFont(label->font).value_or(std::string());
        label->language = LanguageCode(CurrentLanguage());
    }
}

// Matches any variant in a group, so a label already switched to another language's font still
// finds its group at the next change. A font listed in two groups resolves to the earlier one. The
// pointer refers into the instance's fontGroups and is valid only while that list is unchanged.
const FontGroup* Localisation::GetFontGroup(const std::string& currentFont) {
    Localisation* inst = Inst();
    if (!inst) return nullptr;
    for (const FontGroup& group : inst->fontGroups)
        for (const LanguageSettings& entry : group.languageSettings)
            if (entry.font == currentFont) return &group;
    return nullptr;
}

namespace {
const LanguageSettings* EntryFor(const FontGroup* group, Language language) {
    if (!group) return nullptr;
    for (const LanguageSettings& entry : group->languageSettings)
        if (Contains(entry.languages, language)) return &entry;
    return nullptr;
}
}  // namespace

std::optional<std::string> Localisation::GetLocalisedFont(const std::string& font) {
    if (!strings) ReloadDictionary();
    if (const LanguageSettings* entry = EntryFor(GetFontGroup(font), CurrentLanguage())) return entry->font;
    Debug::LogError("Could not equivalent font for \"" + font);
    return std::nullopt;
}

std::optional<std::string> Localisation::GetLocalisedFont(const LocalisationStringFinder& label) {
    const Text* text = label.label.get();
    return GetLocalisedFont(text ? text->font : std::string());
}

void Localisation::LocaliseLabel(LocalisationStringFinder& finder) {
    if (!strings) ReloadDictionary();
    Text* label = finder.label.get();
    if (!label) {
        Debug::LogError("Localisation: no text label to translate \"" + finder.EnglishVersion + "\"");
        return;
    }
    Language current = CurrentLanguage();
    // A missing font entry is logged but does not stop the translation: the label keeps its font
    // and still gets the new language code and text.
    if (const LanguageSettings* entry = EntryFor(GetFontGroup(label->font), current)) {
        label->font = entry->font;
    } else {
        Debug::LogError("Could not equivalent font for \"" + label->font + "\" to translate \"" + finder.EnglishVersion +
                        "\" into " + LanguageName(current));
    }
    label->language = LanguageCode(current);
    label->text = GetLocalisedString(finder.EnglishVersion);
}

void Localisation::UpdateLanguage() {
    if (Subscribers().empty()) return;
    // A copy: a callback may subscribe or unsubscribe while we fire.
    std::vector<Subscriber> list = Subscribers();
    for (const Subscriber& s : list) {
        auto& live = Subscribers();
        // Checked against the live list before each call, so a subscriber removed by an earlier
        // callback in this round is not called. One added during the round is not in the copy and
        // waits for the next update.
        bool still = std::any_of(live.begin(), live.end(), [&](const Subscriber& x) { return x.handle == s.handle; });
        if (still && s.fn) s.fn();
    }
}

std::string Localisation::ReverseString(std::string_view s) {
    // Split into characters (UTF-8 sequences), then put them back in reverse order.
    std::vector<std::string_view> chars;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so "é" (C3 A9) stays together and "aé"
        // becomes "éa". A byte that cannot start a sequence counts as one character.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        n = std::min(n, s.size() - i);
        chars.push_back(s.substr(i, n));
        i += n;
    }
    std::string out;
    out.reserve(s.size());
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) out.append(*it);
    return out;
}

// The whole code must match, so one with a region such as "fr-CA" finds nothing. Neither "en" nor
// "pt" is listed, and Start leaves English in place for both.
std::optional<Language> Localisation::MapSystemLanguage(std::string_view code) {
    static const std::pair<const char*, Language> table[] = {
        {"fr", Language::French},   {"de", Language::German},   {"it", Language::Italian},
        {"es", Language::Spanish},  {"ja", Language::Japanese}, {"ko", Language::Korean},
        {"ru", Language::Russian},  {"th", Language::Thai},     {"ar", Language::Arabic},
        {"zh", Language::Chinese},  {"zh-Hans", Language::Chinese}, {"zh-Hant", Language::Chinese_Traditional},
    };
    for (const auto& [c, l] : table)
        if (code == c) return l;
    return std::nullopt;
}

std::optional<Language> Localisation::LanguageForCode(std::string_view code) {
    if (code == "pt" || code == "pt-BR") return Language::Brazilian_Portuguese;
    if (code == "en") return Language::English;
    return MapSystemLanguage(code);
}

void Localisation::ResetShared() {
    strings.reset();
    LanguageNames.clear();
    CurrentReverseStrings = false;
    RunLanguageSlot().reset();
    Subscribers().clear();
    CachedInst() = nullptr;
}

void Localisation::Awake() {
    // Cached before the table is read, since ReadOwnTable takes the file name from Inst(). A later
    // instance does not replace a cached one.
    if (!CachedInst()) CachedInst() = this;
    if (!strings) strings = ReadOwnTable();
    // Without a run language the current one is stored again, which also replaces a damaged
    // setting: a stored 40 reads as English and is written back as 0.
    if (auto run = RunLanguage()) ApplyLanguage(*run);
    else SetLanguage(CurrentLanguage());
}

void Localisation::Start() {
    // The device's own language, never `--lang`: that one is for this run and is not stored.
    if (!LanguageDetected()) {
        // English goes in first so that a device language with no mapping still leaves a stored
        // choice. SetLanguage also clears a run language, so the `--lang` step has to come after
        // this block.
        SetLanguage(Language::English);
        if (auto mapped = MapSystemLanguage(DeviceLocale::LanguageCode())) SetLanguage(*mapped);
        UpdateLanguage();
        StoredKeys::WriteFlag(StoredKeys::LanguageDetected, true);
    }
    // `--lang` is a developer's choice for this run, Portuguese included.
    if (auto code = DeviceLocale::OverrideCode()) {
        if (auto l = LanguageForCode(DeviceLocale::CodeOf(DeviceLocale::Parse(*code)))) SetRunLanguage(*l);
    }
}

void Localisation::OnDestroy() {
    // Destroying a duplicate leaves the cached instance alone. The table and the subscribers
    // outlive the instance.
    if (CachedInst() == this) CachedInst() = nullptr;
}

void Localisation::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("stringTable", stringTable);
    v("fontGroups", fontGroups);
    v("reversedLanguages", reversedLanguages);
    v("languageTexts", languageTexts);
}

void Localisation::Methods(MethodTable& m) {
    m.Add("CycleLanguage", &Localisation::CycleLanguageNow);
    // SetLanguageByName reports an unknown name to the caller as a failed status, where
    // SetLanguage with a name just logs it.
    m.Add("SetLanguage", &Localisation::SetLanguageByName);
}

}  // namespace tw
