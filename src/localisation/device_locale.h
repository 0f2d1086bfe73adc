#pragma once
// The device's language and country, read from the POSIX locale variables (LC_ALL wins, then
// LC_MESSAGES, then LANG; "C" and "POSIX" are English). A code given on the command line is kept
// beside them for the string services to play in; it never stands in for the device.
#include <optional>
#include <string>
#include <string_view>

namespace tw {

class DeviceLocale {
public:
    struct Parsed {
        std::string language;  // lower-case ISO 639 code: "en", "fr", "zh", ...
        std::string script;    // "Hans", "Hant" or empty
        std::string country;   // upper-case ISO 3166 code or empty
    };

    // "fr_CA.UTF-8", "zh-Hant-TW", "pt_BR@euro", "C", "POSIX" -> parts. Empty input gives English.
    static Parsed Parse(std::string_view locale);

    // The device's locale string: the first non-empty of LC_ALL, LC_MESSAGES, LANG.
    static std::string Current();
    static Parsed CurrentParsed() { return Parse(Current()); }
    // The device language as the text system names it: "en", "ja", "zh-Hans", "zh-Hant", "pt", ...
    static std::string LanguageCode();
    // Two-letter country code, upper case ("" when the locale names none).
    static std::string Country();

    // `--lang CODE`: the language of this run; an empty code removes it.
    static void Override(std::string_view code);
    static std::optional<std::string> OverrideCode();

    // The text system's code for parsed parts ("zh" becomes "zh-Hans" or "zh-Hant").
    static std::string CodeOf(const Parsed& p);
};

}  // namespace tw
