/*
 * Reads the locale from the environment and reduces it to a language code and a country. Current
 * picks the variable, Parse splits such a string into language, script and country, and CodeOf
 * joins them into a code. Override keeps a separate code in one slot shared by the whole process.
 */
#include "localisation/device_locale.h"

#include <cctype>
#include <cstdlib>

namespace tw {

namespace {
// Returned by reference, so callers change the one shared slot. It is built on first use, which
// makes it usable during static initialisation.
std::optional<std::string>& OverrideSlot() {
    static std::optional<std::string> code;
    return code;
}
std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative char values.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

// "zh_Hant_TW.UTF-8" gives language zh, script Hant and country TW.
DeviceLocale::Parsed DeviceLocale::Parse(std::string_view locale) {
    Parsed p;
    // Encoding and modifier carry no language information.
    if (auto at = locale.find_first_of(".@"); at != std::string_view::npos) locale = locale.substr(0, at);
    if (locale.empty() || locale == "C" || locale == "POSIX") {
        p.language = "en";
        return p;
    }
    size_t start = 0;
    int part = 0;
    // Equality is let in for a trailing separator: "en_" yields an empty last piece, which sets
    // nothing.
    while (start <= locale.size()) {
        size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos) end = locale.size();
        std::string_view piece = locale.substr(start, end - start);
        if (part == 0) {
            p.language = Lower(piece);
        } else if (piece.size() == 4 && p.script.empty() && p.country.empty()) {
            std::string s = Lower(piece);
            s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
            p.script = s;
        } else if ((piece.size() == 2 || piece.size() == 3) && p.country.empty()) {
            p.country = Upper(piece);
        }
        ++part;
        start = end + 1;
    }
    // A leading separator leaves the language empty: "_US" becomes en with country US.
    if (p.language.empty()) p.language = "en";
    return p;
}

std::string DeviceLocale::Current() {
    // The order is the POSIX precedence, and a variable set to an empty string counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return "C";
}

std::string DeviceLocale::CodeOf(const Parsed& p) {
    // Only Chinese keeps a script, so "pt_BR" gives pt. An explicit script outranks the region:
    // zh_Hans_HK gives zh-Hans, while zh_HK gives zh-Hant.
    if (p.language != "zh") return p.language;
    if (p.script == "Hant") return "zh-Hant";
    if (p.script == "Hans") return "zh-Hans";
    // Without a script, the regions that write Traditional characters.
    if (p.country == "TW" || p.country == "HK" || p.country == "MO") return "zh-Hant";
    return "zh-Hans";
}

std::string DeviceLocale::LanguageCode() { return CodeOf(CurrentParsed()); }

std::string DeviceLocale::Country() { return CurrentParsed().country; }

void DeviceLocale::Override(std::string_view code) {
    // An empty code removes the override instead of storing an empty one.
    if (code.empty())
        OverrideSlot().reset();
    else
        OverrideSlot() = std::string(code);
}

std::optional<std::string> DeviceLocale::OverrideCode() { return OverrideSlot(); }

}  // namespace tw
