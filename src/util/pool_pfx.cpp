/*
 * Polls its particle system on every update; while none is set, the object is not recycled from
 * here.
 */
#include "util/pool_pfx.h"

#include "util/pool_manager.h"

namespace tw {

void PoolPFX::Update() {
    if (ParticleSystem* p = pfx.get(); p && !p->IsAlive()) PoolManager::Recycle(gameObject());
}

void PoolPFX::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("pfx", pfx);
}

}  // namespace tw
