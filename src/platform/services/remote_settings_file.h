#pragma once
// The desktop stand-in for a remote-settings service: a JSON object in a file (--remote-settings
// FILE). Its values are delivered on the main thread a moment after start and again whenever the
// file changes; a file that is missing, unreadable or not a JSON object logs one warning (until
// it changes again) and leaves the values delivered before in force.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tw {

class RemoteSettingsFile {
public:
    static constexpr float kFirstDeliverySeconds = 0.5f;  // after start
    static constexpr float kPollSeconds = 0.25f;          // how often the file is looked at
    static constexpr uintmax_t kMaxFileBytes = 1 << 20;

    using Listener = std::function<void()>;

    static RemoteSettingsFile& Get();

    // The file to read; empty: no remote settings (nothing is ever delivered). Forgets what was
    // delivered and restarts the clock.
    void Configure(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

    // The update notification; returns an id for Unsubscribe.
    int Subscribe(Listener listener);
    void Unsubscribe(int id);

    // The values last delivered.
    bool Has(const std::string& key) const;
    // The key's value when it is a whole number that fits 32 bits; nothing otherwise.
    std::optional<int32_t> Int(const std::string& key) const;
    // true/false, or a whole number (0 is false); nothing otherwise.
    std::optional<bool> Bool(const std::string& key) const;
    const nlohmann::json& values() const { return values_; }
    int deliveries() const { return deliveries_; }

    // Advances the service's clock by real seconds; reads the file when it is due.
    void Tick(float realSeconds);
    // Reads the file now and delivers when it changed (Tick calls it).
    void Poll();

private:
    bool Read(nlohmann::json& out, std::string& problem) const;

    std::filesystem::path file_;
    float clock_ = 0.0f;
    float nextPoll_ = kFirstDeliverySeconds;
    bool firstDone_ = false;
    std::string lastText_;      // of the last good read, delivered
    std::string lastProblem_;   // the warning last logged, so a lasting problem is said once
    nlohmann::json values_ = nlohmann::json::object();
    std::map<int, Listener> listeners_;
    int nextId_ = 1;
    int deliveries_ = 0;
};

}  // namespace tw
