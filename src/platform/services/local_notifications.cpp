/*
 * Keeps the reminder list in memory and mirrors it to a JSON file in the data folder.
 * LeftByLastSession loads that file once and shows what is due; Schedule and CancelAll go through
 * it first, then change the pending list and rewrite the whole file. No timer runs here: due times
 * are compared with the clock during that one load, so a reminder falling due later in the session
 * is not shown by this code at that moment.
 */
#include "platform/services/local_notifications.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/services/local_services.h"

namespace tw {

namespace {
constexpr const char* kFile = "notifications.json";

// leftByLastSession stays as it was read, while pending starts as a copy of it and then follows
// Schedule and CancelAll. Write saves pending only.
struct State {
    bool loaded = false;
    std::vector<LocalNotification> leftByLastSession;
    std::vector<LocalNotification> pending;
};

State& S() {
    static State s;
    return s;
}

// The keys must match those FromJson looks up; the ordered type writes them in this order.
nlohmann::ordered_json ToJson(const LocalNotification& n) {
    return {{"title", n.title}, {"body", n.body},  {"sound", n.sound}, {"smallIcon", n.smallIcon},
            {"accentColour", n.accentColour}, {"scheduledAt", n.scheduledAt}, {"due", n.due}};
}

// One entry of the file; false with the reason when it is not one.
bool FromJson(const nlohmann::json& j, LocalNotification& n, std::string& why) {
    if (!j.is_object()) {
        why = "not an object";
        return false;
    }
    // A missing text is accepted and leaves the field empty; a value of another type rejects the
    // entry.
    auto text = [&](const char* key, std::string& out) {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_string()) {
            why = fmt::format("\"{}\" is not a text", key);
            return false;
        }
        out = it->get<std::string>();
        return true;
    };
    // Times, unlike texts, are required. A fraction such as 1.5 or a quoted "5" is refused.
    auto when = [&](const char* key, int64_t& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer()) {
            why = fmt::format("\"{}\" is not a whole number of seconds", key);
            return false;
        }
        out = it->get<int64_t>();
        return true;
    };
    // The chain stops at the first failure, so `why` names the first bad key. `n` may then be half
    // filled, and the caller must drop it.
    return text("title", n.title) && text("body", n.body) && text("sound", n.sound) &&
           text("smallIcon", n.smallIcon) && text("accentColour", n.accentColour) &&
           when("scheduledAt", n.scheduledAt) && when("due", n.due);
}

void Write() {
    const std::filesystem::path path = LocalServices::FileInDataFolder(kFile);
    // Without a data folder the list lives in memory only.
    if (path.empty()) return;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& n : S().pending) list.push_back(ToJson(n));
    const nlohmann::ordered_json doc = {{"version", 1}, {"scheduled", list}};
    // Written beside and moved over, so a crash leaves the old list or the new one, never half.
    std::filesystem::path tmp = path;
    // The temporary file sits in the same folder so that the rename stays within one file system.
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        // With the replace handler, invalid UTF-8 in a title or body is substituted; the default
        // handler would throw.
        out << doc.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        // A failed open or write also shows up here, and returning early leaves the old list in
        // place. The enclosing block closes the stream before the rename.
        if (!out.flush()) {
            Debug::LogError("Notifications: cannot write " + tmp.string());
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) Debug::LogError("Notifications: cannot replace " + path.string() + ": " + ec.message());
}

std::vector<LocalNotification> Read(const std::filesystem::path& path) {
    std::vector<LocalNotification> out;
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) return out;
    // A document that cannot be used is moved away so that the next Write does not overwrite it.
    auto setAside = [&](const std::string& why) {
        std::filesystem::path aside = path;
        aside += ".unreadable";
        std::filesystem::rename(path, aside, ec);
        Debug::LogError(fmt::format("Notifications: {}: {}; set aside as {}", path.string(), why, aside.string()));
    };
    if (!std::filesystem::is_regular_file(path, ec)) {
        Debug::LogError("Notifications: " + path.string() + " is not a regular file; no reminders read");
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns parse exceptions into a discarded value, which an empty file gives
    // too.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) {
        setAside("not JSON");
        return out;
    }
    if (!doc.is_object() || !doc.contains("scheduled") || !doc["scheduled"].is_array()) {
        setAside("no \"scheduled\" list");
        return out;
    }
    const auto& list = doc["scheduled"];
    // A bad entry costs only itself. The logged index is its position in the file, counted from 0.
    for (size_t i = 0; i < list.size(); ++i) {
        LocalNotification n;
        std::string why;
        if (FromJson(list[i], n, why)) out.push_back(std::move(n));
        else Debug::LogError(fmt::format("Notifications: {}: /scheduled/{}: {}; that reminder is skipped", path.string(), i, why));
    }
    return out;
}

std::string Describe(const LocalNotification& n, int64_t now) {
    // A due time 5400 seconds ahead gives 1.5 and "due in 1.5 h"; the same distance in the past
    // gives "due 1.5 h ago".
    const double hours = static_cast<double>(n.due - now) / 3600.0;
    const std::string when = hours >= 0 ? fmt::format("due in {:.1f} h", hours) : fmt::format("due {:.1f} h ago", -hours);
    return fmt::format("\"{}\": \"{}\" ({})", n.title, n.body, when);
}
}  // namespace

const std::vector<LocalNotification>& LocalNotifications::LeftByLastSession() {
    State& s = S();
    if (s.loaded) return s.leftByLastSession;
    // Set before reading, so a missing or unusable file is not tried again until Reset.
    s.loaded = true;
    s.leftByLastSession = Read(LocalServices::FileInDataFolder(kFile));
    s.pending = s.leftByLastSession;
    // Read once, so that all reminders are judged against the same moment.
    const int64_t now = Clock::UnixSeconds();
    Debug::Log(fmt::format("Reminders left by the last session: {}", s.leftByLastSession.size()));
    for (const auto& n : s.leftByLastSession) {
        std::string line = "Reminder " + Describe(n, now);
        if (n.due <= now) {
            std::string why;
            line += ShowOnDesktop(n, &why) ? ", shown on the desktop" : ", not shown: " + why;
        }
        Debug::Log(line);
    }
    return s.leftByLastSession;
}

void LocalNotifications::Schedule(LocalNotification notification) {
    LeftByLastSession();  // the old list is read before anything replaces it
    S().pending.push_back(std::move(notification));
    Write();
    // The parameter has been moved from, so the log line reads the stored copy.
    const LocalNotification& n = S().pending.back();
    Debug::Log("Reminder scheduled " + Describe(n, Clock::UnixSeconds()));
}

void LocalNotifications::CancelAll() {
    LeftByLastSession();
    if (S().pending.empty()) return;
    S().pending.clear();
    Write();
}

// Does not load the file: until LeftByLastSession, Schedule or CancelAll has run, this is empty
// even when reminders are stored.
const std::vector<LocalNotification>& LocalNotifications::Pending() { return S().pending; }

// True means notify-send was started, not that a notification appeared, because Spawn does not
// wait for the result.
bool LocalNotifications::ShowOnDesktop(const LocalNotification& n, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (!LocalServices::Current().desktop) return fail("not a desktop session");
    const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (!bus || !*bus) return fail("no session bus");
    const std::filesystem::path notify = LocalServices::FindProgram("notify-send");
    if (notify.empty()) return fail("notify-send is not installed");
    // "--" ends the options: a title that starts with '-' stays a title.
    return LocalServices::Spawn(notify, {"--app-name=Tumblewick", "--", n.title, n.body}, why);
}

// The file stays on disk, so the next call to LeftByLastSession reads it again.
void LocalNotifications::Reset() { S() = State{}; }

}  // namespace tw
