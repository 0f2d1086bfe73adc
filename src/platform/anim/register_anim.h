#pragma once
namespace tw {
// Registers the animation components by their content names ("Animator").
void RegisterAnimComponents();
}  // namespace tw
