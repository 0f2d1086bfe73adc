/*
 * Binds the utility component types to text names in the single shared ComponentRegistry; a name
 * changed here no longer matches content that still uses the old one.
 */
#include "util/register_util.h"

#include "util/bezier_curve.h"
#include "util/coroutine_target.h"
#include "util/on_event.h"
#include "util/pool_pfx.h"
#include "util/poolable.h"

namespace tw {

void RegisterUtilComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<Poolable>("Poolable");
    registry.Register<OnEvent>("OnEvent");
    registry.Register<CoroutineTarget>("CoroutineTarget");
    registry.Register<PoolPFX>("PoolPFX");
    registry.Register<BezierCurve>("BezierCurve");
}

}  // namespace tw
