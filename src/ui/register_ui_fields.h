#pragma once

namespace tw {

// The bound display fields and the interface widgets, and the harness's "field" command.
void RegisterUiFieldComponents();

}  // namespace tw
