#pragma once

namespace tw {

// Registers the localisation components by their content names.
void RegisterLocalisationComponents();

}  // namespace tw
