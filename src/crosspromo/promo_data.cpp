/*
 * Caption lookup that tolerates malformed bundle data: a missing key, a non-object entry or a
 * non-string text leads to the next fallback, not an exception.
 */
#include "crosspromo/promo_data.h"

namespace tw {

std::string PromoDataObject::Caption(const std::string& key, const std::string& language) const {
    if (!captions.is_object() || !captions.contains(key) || !captions[key].is_object()) return key;
    const auto& byLanguage = captions[key];
    for (const std::string& code : {language, std::string("en")})
        if (byLanguage.contains(code) && byLanguage[code].is_string()) return byLanguage[code].get<std::string>();
    return key;
}

}  // namespace tw
