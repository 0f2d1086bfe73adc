#pragma once
// The device's country, for regional links ("Region": the device's code; "Reg": the code used
// for regional content, "US" for both the United States and Canada).
#include <array>
#include <string>

#include "platform/scene/component.h"
#include "util/stored_keys.h"

namespace tw {

class Region : public Behaviour {
public:
    enum class ERegion : int32_t {
        Unknown, US, CA, AU, GB, BE, NZ, ES, MX, HK, CN, TW, TH, JP, BR, FR, DE, NL, IT, RU, CH, AR, BO, CL, CO,
        PA, PR, UY, VE, PE, Count
    };
    TW_ENUM_IN_CLASS(ERegion, Unknown, US, CA, AU, GB, BE, NZ, ES, MX, HK, CN, TW, TH, JP, BR, FR, DE, NL, IT, RU,
                     CH, AR, BO, CL, CO, PA, PR, UY, VE, PE, Count)
    static constexpr std::string_view PPID_Region = StoredKeys::Region.name;

    ERegion m_currentRegion = ERegion::Unknown;
    static const std::array<const char*, 33> ViewTrailerStrings;
    static const std::array<const char*, 33> VisitWebsiteStrings;
    static Region* instance;

    std::string viewTrailerString() const;
    std::string visitWebsiteString() const;

    // Reads "Region" and sets m_currentRegion and "Reg".
    void DetermineRegion();

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
