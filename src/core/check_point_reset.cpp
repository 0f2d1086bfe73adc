/*
 * Writes checkpoint 0 and saves the preferences at once, so the reset does not depend on a later
 * save.
 */
#include "core/check_point_reset.h"

#include "platform/store/prefs.h"
#include "util/stored_keys.h"

namespace tw {

void CheckPointReset::Methods(MethodTable& m) { m.Add("ResetCheckpoints", &CheckPointReset::ResetCheckpoints); }

void CheckPointReset::ResetCheckpoints() {
    StoredKeys::WriteInt(StoredKeys::CheckPoint, 0);
    Prefs::Save();
}

}  // namespace tw
