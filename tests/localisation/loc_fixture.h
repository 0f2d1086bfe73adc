#pragma once
// Shared set-up for the localisation tests: a scene, a fresh memory store, the shared
// localisation state forgotten, and helpers to build managers from small tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localisation/device_locale.h"
#include "localisation/loc_manager.h"
#include "localisation/localisation.h"
#include "platform/base/log.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"
#include "support/temp_dir.h"

namespace tw::test {

// A row of 13 cells "<prefix>-<language index>", after the key column.
inline std::string LocRow(const std::string& key, const std::string& prefix) {
    std::string line = key;
    for (int i = 0; i < LocManager::NumLanguages; ++i) line += "\t" + prefix + "-" + std::to_string(i);
    return line;
}

inline std::string HeaderRow() {
    std::string line;
    for (int i = 0; i < Localisation::NumLanguages; ++i) {
        if (i) line += "\t";
        line += LanguageName(static_cast<Language>(i));
    }
    return line;
}

class LocTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::DeleteAll();
        Localisation::ResetShared();
        DeviceLocale::Override("");
        LocManager::instance = nullptr;
        logStart = LogSystem::LastSeq();
    }
    void TearDown() override {
        Prefs::DeleteAll();
        Localisation::ResetShared();
        DeviceLocale::Override("");
    }

    // A manager on a new root object, woken with the table text (not started yet).
    LocManager* MakeManager(const std::string& table, const char* name = "Loc") {
        GameObject* g = scene.CreateSuspended(name);
        auto* m = g->AddComponent<LocManager>();
        m->tableFile = dir.Write(std::string(name) + ".csv", table).string();
        scene.FinishConstruction(g);
        return m;
    }
    // A Localisation on a new root object reading the given table text.
    Localisation* MakeLocalisation(const std::string& table, std::vector<FontGroup> groups = {},
                                   std::vector<Language> reversed = {}) {
        GameObject* g = scene.CreateSuspended("Localisation");
        auto* l = g->AddComponent<Localisation>();
        l->stringTable = dir.Write("Localisation.tsv", table).string();
        l->fontGroups = std::move(groups);
        l->reversedLanguages = std::move(reversed);
        scene.FinishConstruction(g);
        return l;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Frame(1.0f / 60.0f);
    }
    std::vector<std::string> Logged(LogLevel level) const {
        std::vector<std::string> out;
        for (const LogLine& l : LogSystem::Since(logStart, level))
            if (l.level == level) out.push_back(l.text);
        return out;
    }

    Scene scene;
    TempDir dir;
    uint64_t logStart = 0;
};

}  // namespace tw::test
