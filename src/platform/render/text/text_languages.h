#pragma once
// The languages the game ships and what the text system needs to know about each.
#include <string>
#include <string_view>
#include <vector>

namespace tw::text {

// The built-in font choices; each language draws first with one of them.
enum class FontRole { Latin, CjkJapanese, CjkKorean, CjkSimplified, CjkTraditional, Thai, Arabic, Count };

struct LanguageInfo {
    std::string_view code;       // canonical: "en", "pt", "zh-Hans", ...
    std::string_view name;       // "English"
    const char* icuLocale;       // for line breaking
    FontRole role;               // its own font
    bool rightToLeft;
    // Words stay whole: lines break at spaces only (Korean separates words with spaces, and
    // its readers expect them kept together, though ICU would break between syllables).
    bool keepWords = false;
};

// The entry for a code ("pt-BR", "zh_TW" and "ZH-hant" are understood); null when unknown.
const LanguageInfo* FindLanguage(std::string_view code);
// Unknown codes lay out like English but break lines with their own locale.
const LanguageInfo& LanguageOrDefault(std::string_view code);
const std::vector<LanguageInfo>& AllLanguages();

const char* RoleName(FontRole role);  // "Noto Sans CJK JP", the family each role wants

}  // namespace tw::text
