/*
 * Checks how the device's language and country are worked out from the locale variables, and how a
 * locale string is split into a language code and a region. A guard object saves the three
 * variables when a test starts and writes them back when it ends, because the environment belongs
 * to the whole process. The override is shared state as well, so the first test clears it before
 * and after use.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "localisation/device_locale.h"

namespace tw {
namespace {

// Sets (or unsets) the locale variables for one test and puts them back afterwards.
class LocaleEnv {
public:
    LocaleEnv() {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(kNames[i]);
            // The value is copied because a later setenv may invalidate the pointer from getenv.
            // nullopt keeps "unset" apart from "set but empty".
            saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
        }
    }
    ~LocaleEnv() {
        for (int i = 0; i < 3; ++i) Set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void Set(const char* name, const char* value) {
        // Null removes the variable, while "" sets it to an empty text; the cases below need both.
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};

private:
    std::optional<std::string> saved_[3];
};

TEST(DeviceLocaleTest, LcAllWinsThenLcMessagesThenLang) {
    LocaleEnv env;
    DeviceLocale::Override("");
    const struct {
        const char* all;
        const char* messages;
        const char* lang;
        const char* code;
        const char* country;
    } cases[] = {
        {"ja_JP.UTF-8", "fr_FR", "de_DE", "ja", "JP"},
        {nullptr, "fr_CA.UTF-8", "de_DE", "fr", "CA"},
        {"", "", "zh_TW.UTF-8", "zh-Hant", "TW"},  // empty counts as unset
        {nullptr, nullptr, nullptr, "en", ""},
        {"C", "fr_FR", nullptr, "en", ""},
        {nullptr, "POSIX", "ko_KR", "en", ""},
    };
    // "C" and "POSIX" count as set, so they end the search: with LC_ALL "C" the French LC_MESSAGES
    // is not looked at and the result is English without a country.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.all ? c.all : "-") + "/" + (c.messages ? c.messages : "-") + "/" +
                     (c.lang ? c.lang : "-"));
        LocaleEnv::Set("LC_ALL", c.all);
        LocaleEnv::Set("LC_MESSAGES", c.messages);
        LocaleEnv::Set("LANG", c.lang);
        EXPECT_EQ(DeviceLocale::LanguageCode(), c.code);
        EXPECT_EQ(DeviceLocale::Country(), c.country);
    }
    // `--lang` is kept beside the device's locale, never in its place.
    LocaleEnv::Set("LC_ALL", "ru_RU");
    DeviceLocale::Override("th-TH");
    EXPECT_EQ(DeviceLocale::LanguageCode(), "ru");
    EXPECT_EQ(DeviceLocale::Country(), "RU");
    EXPECT_EQ(DeviceLocale::OverrideCode(), std::optional<std::string>("th-TH"));
    DeviceLocale::Override("");
    EXPECT_FALSE(DeviceLocale::OverrideCode().has_value());
}

TEST(DeviceLocaleTest, ParsesScriptsAndRegions) {
    const struct {
        const char* locale;
        const char* code;
        const char* country;
    } cases[] = {
        {"zh_CN.UTF-8", "zh-Hans", "CN"}, {"zh_HK", "zh-Hant", "HK"},      {"zh-Hant-TW", "zh-Hant", "TW"},
        {"zh-Hans-SG", "zh-Hans", "SG"},  {"zh_Hant", "zh-Hant", ""},      {"zh", "zh-Hans", ""},
        {"pt_BR@euro", "pt", "BR"},       {"sr_RS.UTF-8@latin", "sr", "RS"}, {"AR_eg", "ar", "EG"},
        {"es-419", "es", "419"},          {"", "en", ""},
    };
    // Chinese gets its script from the text or else from the region, so "zh_HK" gives zh-Hant and
    // a bare "zh" gives zh-Hans. Encoding and "@" parts are dropped, and letter case is evened
    // out: "AR_eg" gives ar and EG.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        auto p = DeviceLocale::Parse(c.locale);
        EXPECT_EQ(DeviceLocale::CodeOf(p), c.code);
        EXPECT_EQ(p.country, c.country);
    }
}

}  // namespace
}  // namespace tw
