#pragma once
namespace tw {
// The interface toolkit's components, by the names content uses.
void RegisterGuiComponents();
}
