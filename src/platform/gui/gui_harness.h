#pragma once
namespace tw {
// Adds the harness commands "click" (press a button by name or path) and "buttons" (the
// interactable buttons on screen).
void RegisterGuiHarnessCommands();
}
