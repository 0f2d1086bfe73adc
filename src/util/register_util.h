#pragma once
// The utility components content may name.
namespace tw {
void RegisterUtilComponents();
}
