#pragma once
// A live scene, an asset scene holding the template, and a journal of destroyed copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/random.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace tw::test {

struct DestroyJournal : Behaviour {
    static inline std::vector<std::string>* journal = nullptr;
    void OnDestroy() override {
        if (journal) journal->push_back(name());
    }
};

class PoolFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Random::InitState(7);
        DestroyJournal::journal = &destroyed;
        prefab = assets.CreateGameObject("Kit");
        prefab->AddComponent<DestroyJournal>();
        prefab->transform()->SetLocalPosition({1, 0, 0});
    }
    void TearDown() override { DestroyJournal::journal = nullptr; }

    // A live copy of the template, renamed so the journal can tell copies apart.
    GameObject* Copy(const std::string& name) {
        GameObject* g = scene.Instantiate(prefab);
        g->SetName(name);
        return g;
    }

    Scene scene;  // first, so it is the current live scene
    Scene assets{"assets", Scene::Kind::Assets};
    GameObject* prefab = nullptr;
    std::vector<std::string> destroyed;
};

}  // namespace tw::test
