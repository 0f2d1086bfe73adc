/*
 * Ties the AdvertOverlay type to its string name in the shared component registry.
 */
#include "platform/services/register_advert_overlay.h"

#include "platform/scene/component_type.h"
#include "platform/services/advert_overlay.h"

namespace tw {

void RegisterAdvertOverlayComponents() { ComponentRegistry::Get().Register<AdvertOverlay>("AdvertOverlay"); }

}  // namespace tw
