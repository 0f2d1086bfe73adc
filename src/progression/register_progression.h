#pragma once

namespace tw {

// Registers the character catalogue's components by the names content uses.
void RegisterProgressionComponents();

}  // namespace tw
