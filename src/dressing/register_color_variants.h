#pragma once

namespace tw {

// The colour-variant components.
void RegisterColorVariantComponents();

}  // namespace tw
