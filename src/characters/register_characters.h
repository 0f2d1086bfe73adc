#pragma once

namespace tw {

// The character screens' components, and the harness's "carousel" state.
void RegisterCharactersComponents();

}  // namespace tw
