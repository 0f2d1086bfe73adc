#pragma once
// Bound display fields: game code publishes a value under a key; every display subscribed to the
// key shows it, and a display that subscribes later shows the last value at once. One set of
// tables per field kind (per instantiation), shared by all displays of that kind and kept for
// the whole process. A display leaves the tables when it is destroyed, so the tables never call
// into a dead display.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/scene/component.h"

namespace tw {

// Parameterless listeners, each tagged with who added it so it can be taken out again.
class FieldListeners {
public:
    void Add(const void* owner, std::function<void()> fn) { entries_.push_back({owner, std::move(fn)}); }
    void Remove(const void* owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    }
    // By index: a listener may add another while the list runs.
    void Invoke() const {
        for (size_t i = 0; i < entries_.size(); ++i) entries_[i].fn();
    }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const void* owner;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
};

// The value listeners of one key, with the last value published under it.
template <class TValue>
class UpdateEvent {
public:
    TValue currentValue{};
    bool published = false;  // whether anything was ever published (currentValue is the default until then)

    void Add(const void* owner, std::function<void(const TValue&)> fn) {
        entries_.push_back({owner, std::move(fn)});
    }
    void Remove(const void* owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    }
    bool Contains(const void* owner) const {
        for (const Entry& e : entries_)
            if (e.owner == owner) return true;
        return false;
    }
    void Invoke(const TValue& value) const {
        for (size_t i = 0; i < entries_.size(); ++i) entries_[i].fn(value);
    }
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const void* owner;
        std::function<void(const TValue&)> fn;
    };
    std::vector<Entry> entries_;
};

// Base of every field kind: `type` is the key the display shows, `FieldType` the element it
// drives (a label, a slider, ...), `DataType` the published value.
template <class DataField, class FieldType, class DataType>
class UiHookup : public Behaviour {
public:
    using Key = DataField;
    using Element = FieldType;
    using Value = DataType;

    DataField type{};

    virtual void UpdateField(const DataType& value) = 0;
    virtual void HideField() = 0;
    virtual void ShowField() = 0;

    // Stores the value as the key's current one and shows it on every display of the key.
    static void UpdateUiElement(DataField key, const DataType& value) {
        UpdateEvent<DataType>& event = GetUpdateEvent(key);
        event.currentValue = value;
        event.published = true;
        event.Invoke(value);
    }

    // Subscribes `display` (driving `field`) to `key` and shows the key's current value on it.
    static void RegisterDisplayField(UiHookup* display, FieldType* field, DataField key) {
        // A display subscribes once per key, however often it registers.
        UpdateEvent<DataType>& event = GetUpdateEvent(key);
        event.Remove(display);
        event.Add(display, [display](const DataType& v) { display->UpdateField(v); });
        display->UpdateField(event.currentValue);
        FieldListeners& hiders = GetHideEvent(key);
        hiders.Remove(display);
        hiders.Add(display, [display] { display->HideField(); });
        FieldListeners& showers = GetShowEvent(key);
        showers.Remove(display);
        showers.Add(display, [display] { display->ShowField(); });
        if (field) {
            std::vector<Ref<FieldType>>& elements = Tables().elements[key];
            const Ref<FieldType> ref(field);
            bool known = false;
            for (const Ref<FieldType>& e : elements) known = known || e == ref;
            if (!known) elements.push_back(ref);
        }
        auto& keys = display->registeredKeys_;
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        display->registered_ = true;
    }

    // Takes the display's value subscription for the key away (its hide and show stay).
    static void UnRegisterDisplayField(UiHookup* display, DataField key) { GetUpdateEvent(key).Remove(display); }

    static void HideUiElement(DataField key) { GetHideEvent(key).Invoke(); }
    static void ShowUiElement(DataField key) { GetShowEvent(key).Invoke(); }

    // The live elements registered for the key (empty when nothing ever registered).
    static std::vector<FieldType*> GetUiElement(DataField key) {
        std::vector<FieldType*> out;
        auto& elements = Tables().elements;
        if (auto it = elements.find(key); it != elements.end())
            for (const Ref<FieldType>& e : it->second)
                if (FieldType* f = e.get()) out.push_back(f);
        return out;
    }
    // Calls action on every live element registered for the key.
    static void SendAction(DataField key, const std::function<void(FieldType&)>& action) {
        for (FieldType* f : GetUiElement(key)) action(*f);
    }

    static UpdateEvent<DataType>& GetUpdateEvent(DataField key) { return Tables().updaters[key]; }
    static FieldListeners& GetHideEvent(DataField key) { return Tables().hiders[key]; }
    static FieldListeners& GetShowEvent(DataField key) { return Tables().showers[key]; }
    // The key's last published value without creating its entry; null when it has none.
    static const UpdateEvent<DataType>* FindUpdateEvent(DataField key) {
        auto& updaters = Tables().updaters;
        auto it = updaters.find(key);
        return it == updaters.end() ? nullptr : &it->second;
    }
    // Forgets every key of this kind (tests start from nothing, as a new process does).
    static void ClearTables() { Tables() = {}; }

    void OnDestroy() override { LeaveTables(); }

protected:
    bool registered_ = false;  // subscribed once; most kinds never subscribe again

    // Takes every subscription this display made out of the tables.
    void LeaveTables() {
        auto& t = Tables();
        for (DataField key : registeredKeys_) {
            if (auto it = t.updaters.find(key); it != t.updaters.end()) it->second.Remove(this);
            if (auto it = t.hiders.find(key); it != t.hiders.end()) it->second.Remove(this);
            if (auto it = t.showers.find(key); it != t.showers.end()) it->second.Remove(this);
        }
        registeredKeys_.clear();
    }

private:
    struct TableSet {
        std::map<DataField, UpdateEvent<DataType>> updaters;
        std::map<DataField, FieldListeners> hiders, showers;
        std::map<DataField, std::vector<Ref<FieldType>>> elements;
        // Every key of the kind has its entries from the start: a first publish mid-round
        // allocates nothing.
        TableSet() {
            for (const auto& member : EnumInfoOf<DataField>().members) {
                const auto key = static_cast<DataField>(member.second);
                updaters[key];
                hiders[key];
                showers[key];
                elements[key];
            }
        }
    };
    static TableSet& Tables() {
        static TableSet tables;
        return tables;
    }
    std::vector<DataField> registeredKeys_;
};

}  // namespace tw
