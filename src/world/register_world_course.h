#pragma once

namespace tw {

// Registers the course's components (the ground spawner, kits, platform switchers, the distance
// clean-up) by their content names and publishes the course in the harness "state" answer.
// Safe to call more than once.
void RegisterWorldCourseComponents();

}  // namespace tw
