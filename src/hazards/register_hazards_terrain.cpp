/*
 * Enters each terrain hazard class in the shared component registry under a string name, so that
 * one call covers the whole group.
 */
#include "hazards/register_hazards_terrain.h"

#include "hazards/crystal_notifier.h"
#include "hazards/custom_rope_segment_spawn.h"
#include "hazards/falling_crystal.h"
#include "hazards/falling_platform.h"
#include "hazards/falling_rock.h"
#include "hazards/falling_rock_notifier.h"
#include "hazards/finish_line.h"
#include "hazards/jungle_rolling_rock.h"
#include "hazards/platform_wobble.h"
#include "hazards/rope_controller.h"
#include "hazards/rope_segment.h"
#include "hazards/rotator.h"
#include "hazards/straight_line.h"
#include "hazards/swoop_path_line.h"
#include "hazards/waypoint_nav.h"
#include "platform/scene/component_type.h"

namespace tw {

void RegisterHazardsTerrainComponents() {
    auto& registry = ComponentRegistry::Get();
    // The template argument selects the class and the string is the name it is registered under.
    // The two are written separately: renaming a class does not change its registered name, and
    // editing the string does not touch the class. A component added to this group needs its
    // header included above and its own line here.
    registry.Register<FallingCrystal>("FallingCrystal");
    registry.Register<CrystalNotifier>("CrystalNotifier");
    registry.Register<FallingRock>("FallingRock");
    registry.Register<FallingRockNotifier>("FallingRockNotifier");
    registry.Register<FallingPlatform>("FallingPlatform");
    registry.Register<PlatformWobble>("PlatformWobble");
    registry.Register<JungleRollingRock>("JungleRollingRock");
    registry.Register<WaypointNav>("WaypointNav");
    registry.Register<RopeController>("RopeController");
    registry.Register<RopeSegment>("RopeSegment");
    registry.Register<CustomRopeSegmentSpawn>("CustomRopeSegmentSpawn");
    registry.Register<Rotator>("Rotator");
    registry.Register<StraightLine>("StraightLine");
    registry.Register<SwoopPathLine>("SwoopPathLine");
    registry.Register<FinishLine>("FinishLine");
}

}  // namespace tw
