/*
 * Holds the table of supported languages and resolves language codes to its entries. Codes are
 * normalised to lower case with hyphens, then matched by primary subtag, except Chinese, where
 * script or region picks the entry. The table is constant, so the returned pointers and references
 * stay valid while the program runs.
 */
#include "platform/render/text/text_languages.h"

#include <algorithm>
#include <cctype>

namespace tw::text {

namespace {

// English must stay first, because LanguageOrDefault falls back to the front entry.
const std::vector<LanguageInfo> kLanguages = {
    {"en", "English", "en", FontRole::Latin, false},
    {"fr", "French", "fr", FontRole::Latin, false},
    {"it", "Italian", "it", FontRole::Latin, false},
    {"de", "German", "de", FontRole::Latin, false},
    {"es", "Spanish", "es", FontRole::Latin, false},
    {"pt", "Portuguese (Brazil)", "pt_BR", FontRole::Latin, false},
    {"ru", "Russian", "ru", FontRole::Latin, false},
    {"ja", "Japanese", "ja", FontRole::CjkJapanese, false},
    {"ko", "Korean", "ko", FontRole::CjkKorean, false, true},
    {"zh-Hans", "Simplified Chinese", "zh_Hans", FontRole::CjkSimplified, false},
    {"zh-Hant", "Traditional Chinese", "zh_Hant", FontRole::CjkTraditional, false},
    {"th", "Thai", "th", FontRole::Thai, false},
    {"ar", "Arabic", "ar", FontRole::Arabic, true},
};

std::string Normalise(std::string_view code) {
    std::string s(code);
    for (char& c : s) c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

const std::vector<LanguageInfo>& AllLanguages() { return kLanguages; }

const LanguageInfo* FindLanguage(std::string_view code) {
    const std::string s = Normalise(code);
    auto byCode = [](std::string_view c) -> const LanguageInfo* {
        for (const auto& l : kLanguages)
            if (l.code == c) return &l;
        return nullptr;
    };
    // Chinese: the script decides, then the region; bare "zh" is Simplified.
    if (s == "zh" || s.starts_with("zh-")) {
        if (s.find("hant") != std::string::npos || s == "zh-tw" || s == "zh-hk" || s == "zh-mo")
            return byCode("zh-Hant");
        return byCode("zh-Hans");
    }
    // "pt_BR" is "pt-br" by now and is cut to "pt"; without a hyphen the whole code is used.
    const std::string primary = s.substr(0, s.find('-'));
    for (const auto& l : kLanguages)
        if (l.code == primary) return &l;
    return nullptr;
}

const LanguageInfo& LanguageOrDefault(std::string_view code) {
    const LanguageInfo* l = FindLanguage(code);
    return l ? *l : kLanguages.front();
}

const char* RoleName(FontRole role) {
    switch (role) {
        case FontRole::Latin: return "Noto Sans";
        case FontRole::CjkJapanese: return "Noto Sans CJK JP";
        case FontRole::CjkKorean: return "Noto Sans CJK KR";
        case FontRole::CjkSimplified: return "Noto Sans CJK SC";
        case FontRole::CjkTraditional: return "Noto Sans CJK TC";
        case FontRole::Thai: return "Noto Sans Thai";
        case FontRole::Arabic: return "Noto Sans Arabic";
        // Count is a size, not a role, and gets the empty name.
        case FontRole::Count: break;
    }
    return "";
}

}  // namespace tw::text
