#pragma once
// The player's settings and progress: a key -> value store kept in one SQLite file.
//
// Every row is loaded at open and reads are served from memory. Sets and deletes stay in
// memory until Save(), which writes only what changed, in one transaction, so a crash at any
// moment leaves either the previous save or the new one on disk, never a mix.
//
// The destructor does NOT save: the game saves at pause and at quit, and whatever was set
// after the last Save() is dropped.
//
// A damaged file (not a database, failing its integrity check, or without the key, type and
// value columns) is moved aside beside itself as "<name>.corrupt-YYYYMMDD-HHMMSS" (UTC; "-2",
// "-3", ... added when that name is taken), together with its "-wal", "-shm" and "-journal"
// companions; every row that can still be read from it is carried into a fresh file. A table
// this version did not make (more columns, no primary key, a newer schema number) is read for
// what this version understands and the rest of each row is kept.
//
// A file that cannot be written (read-only file or folder, immutable, locked, a column this
// version cannot fill) is left untouched: its values are loaded read-only when it can be read
// at all, and the session runs without saving; Save() then returns false. A file that cannot
// be used at all (unreadable, the path is a folder) gives a memory-only store for the session.
//
// One store belongs to one thread (the game's main thread).
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tw {

class SettingsStore {
public:
    using Value = std::variant<int, float, std::string>;

    // An empty path gives a memory-only store: nothing is read or written and Save() succeeds.
    // Otherwise opens or creates the file, creating its parent folders as needed.
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // A key stored under another type reads as the default, silently.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

    // A set replaces both the value and the type. SetFloat ignores NaN (with a warning):
    // SQLite would store it as NULL and the key would not load again.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Also removes, at the next Save(), rows this version could not read.
    void DeleteAll();

    // Writes the changes since the last successful Save(). On failure logs an error, returns
    // false and keeps the changes pending for the next call.
    bool Save();
    // Save(), tried up to `attempts` times with `pause` between tries: for the last save of a
    // session, which another process's write may hold up for longer than the busy wait.
    bool SaveRetrying(int attempts, std::chrono::milliseconds pause);
    // Copies the write-ahead log into the file (the one step that waits for the disk). Saves
    // never do it while the log is small, so a save during play costs no fsync; the app calls
    // this where a pause costs nothing (going to the background) and closing does it at quit.
    // Never blocks on other connections: what they still read stays in the log for next time.
    bool Checkpoint();
    // Pages written to the log since its last full checkpoint (0 for a memory-only store).
    int WalPages() const;
    // A log this long is checkpointed by the next save even during play (hours of saves).
    static constexpr int kWalPagesForcingCheckpoint = 20000;

    // For the automation harness: the value with its stored type.
    std::optional<Value> Find(std::string_view key) const;
    std::vector<std::string> Keys() const;  // sorted
    const std::filesystem::path& File() const { return file_; }  // as given, even if unusable
    bool IsPersistent() const { return db_ != nullptr; }
    // Loaded from a file that this session cannot write: every Save() fails.
    bool IsReadOnly() const;

private:
    struct Database;
    // A deleted key keeps its entry (absent), so setting it again reuses the node and its
    // string; only a key the store never held allocates.
    struct Entry {
        Value value;
        bool present = true;
        bool dirty = false;  // set or deleted since the last save; listed in dirty_
    };
    using Values = std::map<std::string, Entry, std::less<>>;

    Entry& Change(std::string_view key);  // the key's entry, made present and marked changed
    Values::iterator NewEntry(std::string_view key, Entry entry);
    void MakeRoomForNewKeys();
    void MarkDirty(Values::iterator it);
    void ClearDirty();
    void Open();
    bool OpenReadOnly(const std::string& why);

    std::filesystem::path file_;
    std::unique_ptr<Database> db_;      // null: memory only
    bool wantedFile_ = false;           // a file was asked for but could not be used
    Values values_;
    // The entries marked dirty, each once. Its capacity follows the entry count, so marking
    // never allocates.
    std::vector<Values::iterator> dirty_;
    // Nodes made ahead for keys the store has never held, so that a first session's first
    // writes (coins, rounds played, tutorial steps) do not allocate in the middle of a round.
    std::vector<Values::node_type> spareNodes_;
    bool clearAll_ = false;             // DeleteAll() since the last save
};

}  // namespace tw
