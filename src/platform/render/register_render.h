#pragma once
// The rendering components content may name, registered once at start.
namespace tw {
void RegisterRenderComponents();
}
