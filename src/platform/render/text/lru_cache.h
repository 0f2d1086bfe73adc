#pragma once
// A least-recently-used cache with a cost budget (bytes, or 1 per entry).
#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace tw::text {

template <class V>
class LruCache {
public:
    explicit LruCache(size_t budget = 0) : budget_(budget) {}

    void SetBudget(size_t budget) {
        budget_ = budget;
        Trim();
    }

    // The value, now the most recent; null when absent.
    V* Find(const std::string& key) {
        auto it = map_.find(key);
        if (it == map_.end()) return nullptr;
        list_.splice(list_.begin(), list_, it->second);
        return &it->second->value;
    }

    // Stores (or replaces) the value; older entries go once the budget is passed. The new entry
    // itself stays even when it alone is over budget, so the caller can use what it returns.
    V& Put(const std::string& key, V value, size_t cost) {
        if (auto it = map_.find(key); it != map_.end()) {
            cost_ -= it->second->cost;
            list_.erase(it->second);
            map_.erase(it);
        }
        list_.push_front(Entry{key, std::move(value), cost});
        map_.emplace(key, list_.begin());
        cost_ += cost;
        Trim();
        return list_.front().value;
    }

    void Clear() {
        list_.clear();
        map_.clear();
        cost_ = 0;
    }

    size_t cost() const { return cost_; }
    size_t size() const { return map_.size(); }

private:
    struct Entry {
        std::string key;
        V value;
        size_t cost;
    };

    void Trim() {
        while (cost_ > budget_ && list_.size() > 1) {
            Entry& last = list_.back();
            cost_ -= last.cost;
            map_.erase(last.key);
            list_.pop_back();
        }
    }

    size_t budget_;
    size_t cost_ = 0;
    std::list<Entry> list_;
    std::unordered_map<std::string, typename std::list<Entry>::iterator> map_;
};

// Builds cache keys from fields; the separators keep "ab"+"c" apart from "a"+"bc".
class KeyBuilder {
public:
    KeyBuilder& Add(std::string_view s) {
        AddInt(static_cast<long long>(s.size()));
        key_.append(s);
        return *this;
    }
    KeyBuilder& AddInt(long long v) {
        key_.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    KeyBuilder& AddFloat(float v) {
        key_.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    const std::string& str() const { return key_; }

private:
    std::string key_;
};

}  // namespace tw::text
