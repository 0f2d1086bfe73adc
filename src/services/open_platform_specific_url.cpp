/*
 * Opens one of two addresses through LinkOpener. The static runningOnIPhone is read at each click
 * and starts as false, so urlAndroid is used until something sets it.
 */
#include "services/open_platform_specific_url.h"

#include "platform/services/link_opener.h"

namespace tw {

void OpenPlatformSpecificURL::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("urlIOS", urlIOS);
    v("urlAndroid", urlAndroid);
}

void OpenPlatformSpecificURL::Methods(MethodTable& m) { m.Add("OpenURL", &OpenPlatformSpecificURL::OpenURL); }

void OpenPlatformSpecificURL::OpenURL() { LinkOpener::Open(runningOnIPhone ? urlIOS : urlAndroid); }

}  // namespace tw
