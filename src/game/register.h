#pragma once
// Every component class content may name, registered once at start.
namespace tw {
void RegisterGameComponents();
}
