// Loading scenes from content: the cost per object stays the same however the objects are
// arranged (deep chains, one wide level), and nesting past the limit is refused at once rather
// than loaded. Before the limit, a chain 1,000 deep took 4 s, 8,000 deep 57 s and 1 GB, and
// 200,000 deep overflowed the stack.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/content/content.h"
#include "platform/physics/register_physics.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace tw {
namespace {

namespace fs = std::filesystem;

struct DataFolder {
    fs::path root;
    explicit DataFolder(const std::string& sceneText) {
        root = fs::temp_directory_path() / ("tw-bench-content-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "content" / "scenes");
        std::ofstream(root / "content" / "project.json") << R"({"layers": ["Default"], "tags": ["Untagged"]})";
        std::ofstream(root / "content" / "scenes" / "s.json") << sceneText;
    }
    ~DataFolder() { fs::remove_all(root); }
};

// One object at each level, `depth` levels; each has a collider, as a kit piece would.
std::string Chain(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += R"({"name": "L", "position": [1, 0, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}], "children": [)";
    s += "{}";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

std::string ChainsOfMaxDepth(int objects) {
    std::string s = "[";
    for (int made = 0; made < objects; made += Content::kMaxDepth) s += (made ? "," : "") + Chain(Content::kMaxDepth - 1);
    return s + "]";
}

std::string Wide(int objects) {
    std::string s = R"([{"name": "Root", "children": [)";
    for (int i = 0; i < objects; ++i)
        s += std::string(i ? "," : "") +
             R"({"name": "P", "position": [1, 0, 0], "components": [{"type": "BoxCollider2D", "size": [1, 1]}]})";
    return s + "]}]";
}

void Load(benchmark::State& state, const std::string& text, bool expectOk) {
    Time::Reset();
    RegisterPhysicsComponents();
    DataFolder data(text);
    Content content(data.root);
    if (!content.LoadProject()) {
        state.SkipWithError("project");
        return;
    }
    for (auto _ : state) {
        Scene scene;
        content.ClearErrors();
        bool ok = content.LoadScene(scene, "s");
        if (ok != expectOk) {
            state.SkipWithError(ok ? "loaded what should be refused" : "refused what should load");
            return;
        }
        state.counters["objects"] = static_cast<double>(scene.objectCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

// The cases that were slow: now refused as too deep, in the time it takes to read the file.
void BM_LoadChainPastTheDepthLimit(benchmark::State& state) {
    Load(state, "[" + Chain(static_cast<int>(state.range(0))) + "]", false);
}
BENCHMARK(BM_LoadChainPastTheDepthLimit)->Arg(1000)->Arg(8000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Linear: items per second stay level from a thousand objects to sixty-four thousand.
void BM_LoadChainsAtTheDepthLimit(benchmark::State& state) {
    Load(state, ChainsOfMaxDepth(static_cast<int>(state.range(0))), true);
}
BENCHMARK(BM_LoadChainsAtTheDepthLimit)->Arg(1024)->Arg(8192)->Arg(65536)->Unit(benchmark::kMillisecond);

void BM_LoadOneWideLevel(benchmark::State& state) { Load(state, Wide(static_cast<int>(state.range(0))), true); }
BENCHMARK(BM_LoadOneWideLevel)->Arg(1000)->Arg(8000)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw
