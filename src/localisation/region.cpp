/*
 * Turns the device's country code into a region value and picks that region's links from two fixed
 * tables. Awake stores the device's code, then DetermineRegion reads it back, matches it against
 * the names of ERegion and writes the code for regional content. The link getters index the tables
 * by m_currentRegion, so the tables must keep the enum's order.
 */
#include "localisation/region.h"

#include <cctype>

#include "localisation/device_locale.h"
#include "platform/base/log.h"

namespace tw {

Region* Region::instance = nullptr;

namespace {
#define TW_SITE "https://tumblewick.example/"
}

// One link per region value; the spare entries past Count keep the table's fixed size.
const std::array<const char*, 33> Region::ViewTrailerStrings = {
    TW_SITE "trailer",    TW_SITE "us/trailer", TW_SITE "ca/trailer", TW_SITE "au/trailer", TW_SITE "gb/trailer",
    TW_SITE "be/trailer", TW_SITE "nz/trailer", TW_SITE "es/trailer", TW_SITE "mx/trailer", TW_SITE "hk/trailer",
    TW_SITE "cn/trailer", TW_SITE "tw/trailer", TW_SITE "th/trailer", TW_SITE "jp/trailer", TW_SITE "br/trailer",
    TW_SITE "fr/trailer", TW_SITE "de/trailer", TW_SITE "nl/trailer", TW_SITE "it/trailer", TW_SITE "ru/trailer",
    TW_SITE "ch/trailer", TW_SITE "ar/trailer", TW_SITE "bo/trailer", TW_SITE "cl/trailer", TW_SITE "co/trailer",
    TW_SITE "pa/trailer", TW_SITE "pr/trailer", TW_SITE "uy/trailer", TW_SITE "ve/trailer", TW_SITE "pe/trailer",
    TW_SITE "trailer",    TW_SITE "trailer",    TW_SITE "trailer",
};
// Same order as ERegion: GB has the value 4 and so takes the fifth entry.
const std::array<const char*, 33> Region::VisitWebsiteStrings = {
    TW_SITE,       TW_SITE "us", TW_SITE "ca", TW_SITE "au", TW_SITE "gb", TW_SITE "be", TW_SITE "nz",
    TW_SITE "es",  TW_SITE "mx", TW_SITE "hk", TW_SITE "cn", TW_SITE "tw", TW_SITE "th", TW_SITE "jp",
    TW_SITE "br",  TW_SITE "fr", TW_SITE "de", TW_SITE "nl", TW_SITE "it", TW_SITE "ru", TW_SITE "ch",
    TW_SITE "ar",  TW_SITE "bo", TW_SITE "cl", TW_SITE "co", TW_SITE "pa", TW_SITE "pr", TW_SITE "uy",
    TW_SITE "ve",  TW_SITE "pe", TW_SITE,      TW_SITE,      TW_SITE,
};
#undef TW_SITE

std::string Region::viewTrailerString() const { return ViewTrailerStrings[static_cast<size_t>(m_currentRegion)]; }
std::string Region::visitWebsiteString() const { return VisitWebsiteStrings[static_cast<size_t>(m_currentRegion)]; }

void Region::DetermineRegion() {
    std::string code = StoredKeys::ReadString(StoredKeys::Region);
    // The enum names are in capitals, so a stored "gb" has to become "GB" to match. The unsigned
    // char cast matters because toupper is undefined for negative char values.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const EnumInfo& info = EnumInfoOf<ERegion>();
    // 1 to 29 runs from US to PE and leaves out Unknown (0) and Count (30), so a code spelling
    // either of those names is no match. Without a match m_currentRegion keeps the value it had.
    for (int v = 1; v <= 29; ++v) {
        const std::string* name = info.NameOf(v);
        if (name && *name == code) {
            m_currentRegion = static_cast<ERegion>(v);
            break;
        }
    }
    // Written even when no region matched, so "Reg" can hold a country that ERegion does not list.
    StoredKeys::WriteString(StoredKeys::Reg, code);
    if (m_currentRegion == ERegion::US || m_currentRegion == ERegion::CA) {
        // For Canada this replaces the "CA" written just above, while m_currentRegion stays CA and
        // the links remain the Canadian ones.
        StoredKeys::WriteString(StoredKeys::Reg, "US");
        Debug::Log("Region is US or Canada");
    }
    Debug::Log(*info.NameOf(static_cast<long long>(m_currentRegion)));
}

void Region::Awake() {
    Debug::Log("regiondetectionstarted");
    instance = this;
    // Must come before DetermineRegion, which takes the code from this key.
    StoredKeys::WriteString(StoredKeys::Region, DeviceLocale::Country());
    DetermineRegion();
}

void Region::OnDestroy() {
    // A Region that woke later has taken over the pointer, and then it must stay.
    if (instance == this) instance = nullptr;
}

void Region::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("m_currentRegion", m_currentRegion);
}

}  // namespace tw
