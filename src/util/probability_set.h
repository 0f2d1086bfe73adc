#pragma once
// Items with percentage weights that always sum to 100, for weighted random choice. A forced
// option lets a designer pin the choice while tuning.
#include <algorithm>
#include <vector>

#include "platform/base/random.h"
#include "platform/scene/fields.h"

namespace tw {

template <class T>
class ProbabilitySet {
public:
    std::vector<T> objects;
    std::vector<float> weightings;  // percent, parallel to objects
    int count = 1;                  // items in use
    float overflow = 0;             // unused; kept so saved sets still read
    int forcedOption = -1;          // >= 0: random picks return this index

    ProbabilitySet() : ProbabilitySet(T{}) {}
    explicit ProbabilitySet(T startItem) {
        objects.push_back(std::move(startItem));
        weightings.push_back(100.0f);
    }

    void Fields(FieldVisitor& v) {
        v("objects", objects);
        v("weightings", weightings);
        v("count", count);
        v("overflow", overflow);
        v("forcedOption", forcedOption);
    }

    // The new item starts at weight 0, so the others keep their share.
    void Add(T item) {
        objects.push_back(std::move(item));
        weightings.push_back(0.0f);
        ++count;
        while (static_cast<int>(objects.size()) > count) objects.pop_back();
        while (static_cast<int>(weightings.size()) > count) weightings.pop_back();
    }

    // Drops the last item; its weight goes to the first. count is left as it is.
    void Remove() {
        if (count <= 0 || objects.empty() || weightings.empty()) return;
        objects.pop_back();
        weightings.front() += weightings.back();
        weightings.pop_back();
    }

    void RemoveAt(int i) {
        if (i < 0 || i >= count || i >= static_cast<int>(objects.size()) || i >= static_cast<int>(weightings.size()))
            return;
        objects.erase(objects.begin() + i);
        weightings.erase(weightings.begin() + i);
        --count;
        ValidateWeightings();
    }

    // Rescales every weight so the items in use sum to 100 again, in their old proportions. With
    // nothing to scale (all zero), the weights are left alone.
    void ValidateWeightings() {
        float sum = 0;
        for (int i = 0; i < InUse(); ++i) sum += weightings[static_cast<size_t>(i)];
        if (sum <= 0) return;
        const float missing = 100.0f - sum;
        for (float& w : weightings) w += missing * (w / sum);
    }

    void EvenlyDistribute() {
        if (count <= 0) return;
        for (float& w : weightings) w = 100.0f / static_cast<float>(count);
    }

    // An index: the forced option unless ignored, else a draw from [0, 100] walked down the
    // weights; 0 when the walk finds nothing.
    int GetRandom(bool ignoreForcedOption = false) const {
        if (!ignoreForcedOption && forcedOption >= 0) return forcedOption;
        const int found = Walk(Random::Range(0.0f, 100.0f), nullptr);
        return found < 0 ? 0 : found;
    }

    // An item and its index; when the walk finds nothing, index -1 and the first item.
    const T& GetRandom(int& index, bool ignoreForcedOption = false) const {
        if (!ignoreForcedOption && forcedOption >= 0) {
            index = forcedOption;
            return objects[static_cast<size_t>(forcedOption)];
        }
        index = Walk(Random::Range(0.0f, 100.0f), nullptr);
        return objects[static_cast<size_t>(std::max(index, 0))];
    }

    // As above, choosing only among the items not listed in indicesToIgnore.
    const T& GetRandom(int& index, bool ignoreForcedOption, const std::vector<int>& indicesToIgnore) const {
        if (!ignoreForcedOption && forcedOption >= 0) {
            index = forcedOption;
            return objects[static_cast<size_t>(forcedOption)];
        }
        float ignored = 0;
        for (int i = 0; i < InUse(); ++i)
            if (Ignored(i, &indicesToIgnore)) ignored += weightings[static_cast<size_t>(i)];
        index = Walk(Random::Range(0.0f, 100.0f - ignored), &indicesToIgnore);
        return objects[static_cast<size_t>(std::max(index, 0))];
    }

private:
    // Entries that are both counted and present in the lists.
    int InUse() const {
        return std::max(0, std::min({count, static_cast<int>(weightings.size()), static_cast<int>(objects.size())}));
    }
    static bool Ignored(int i, const std::vector<int>* ignore) {
        return ignore && std::find(ignore->begin(), ignore->end(), i) != ignore->end();
    }
    int Walk(float r, const std::vector<int>* ignore) const {
        for (int i = 0; i < InUse(); ++i) {
            if (Ignored(i, ignore)) continue;
            r -= weightings[static_cast<size_t>(i)];
            if (r < 0) return i;
        }
        return -1;
    }
};

}  // namespace tw
