/*
 * Holds the settings in memory and writes the changed entries to a SQLite table on Save. The
 * constructor loads the file; a damaged one is salvaged and moved aside, one that cannot be
 * written is only read, and failing that the session runs in memory. Setters and deletes touch
 * only the map and a dirty list, which Save turns into one transaction and clears only after the
 * commit succeeds. Deleted entries stay in the map, marked absent, so that the delete can reach
 * the file. Commits land in a write-ahead log, which Checkpoint copies into the main file.
 */
#include "platform/store/settings_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/store/prefs.h"
#include "platform/store/store_salvage.h"

namespace tw {
namespace fs = std::filesystem;

namespace {

// Stored as user_version in a new file. A higher number found in a file brings a warning, not a
// refusal.
constexpr int kSchemaVersion = 1;
// Long enough to ride out another process's save, short enough not to stall a pause screen.
constexpr int kBusyTimeoutMs = 250;
// These numbers are stored in the type column, so changing one would make existing rows decode as
// another type or not at all.
constexpr int64_t kTypeInt = 1;
constexpr int64_t kTypeFloat = 2;
constexpr int64_t kTypeString = 3;
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

struct OpenError {
    bool damaged = false;  // the content is at fault, so the file is to be moved aside
    std::string reason;
};

// A row that could not be turned into a setting; loading carries on past it and the caller logs
// it.
struct SkippedRow {
    std::string key;
    std::string reason;
};

// Only these say the bytes themselves are bad. Anything else (locked, read-only, disk full)
// is about the surroundings, and moving a healthy file aside would hide the player's progress.
bool IsDamage(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

const char* StorageName(int storage) {
    switch (storage) {
        case SQLITE_INTEGER: return "an integer";
        case SQLITE_FLOAT: return "a real";
        case SQLITE_TEXT: return "text";
        case SQLITE_BLOB: return "a blob";
        default: return "null";
    }
}

// Expects the type number in column 1 and the value in column 2 of the current row. Returns
// nothing, with the reason in `why`, when the type is unknown, the storage does not match it or
// the number does not fit.
std::optional<SettingsStore::Value> Decode(sqlite3_stmt* row, std::string& why) {
    if (sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
        why = fmt::format("its type is {}, not a type number", StorageName(sqlite3_column_type(row, 1)));
        return std::nullopt;
    }
    const int64_t type = sqlite3_column_int64(row, 1);
    const int storage = sqlite3_column_type(row, 2);
    switch (type) {
        case kTypeInt: {
            if (storage != SQLITE_INTEGER) break;
            // Read as 64 bits so the range can be checked before narrowing; 3000000000 would
            // otherwise turn into a different int unnoticed.
            const int64_t v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                why = fmt::format("int value {} is out of range", v);
                return std::nullopt;
            }
            return SettingsStore::Value{static_cast<int>(v)};
        }
        case kTypeFloat: {
            // Integer storage is accepted too, because a column with numeric affinity keeps 2.0 as
            // the integer 2.
            if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) break;
            const double v = sqlite3_column_double(row, 2);
            // Infinities pass, since a float can hold them; a finite 1e39 does not fit and is
            // refused.
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max()) {
                why = fmt::format("float value {} is out of range", v);
                return std::nullopt;
            }
            return SettingsStore::Value{static_cast<float>(v)};
        }
        case kTypeString: {
            if (storage != SQLITE_TEXT) break;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            // The length comes from the byte count, so text with a zero byte inside keeps its
            // tail.
            return SettingsStore::Value{std::string(text, sqlite3_column_bytes(row, 2))};
        }
        default:
            why = fmt::format("unknown type {}", type);
            return std::nullopt;
    }
    // Reached only by a break from a known type, so the index is 1 to 3. A row of type 1 holding
    // text gives "int value is stored as text".
    static constexpr const char* kTypeNames[] = {"", "int", "float", "string"};
    why = fmt::format("{} value is stored as {}", kTypeNames[type], StorageName(storage));
    return std::nullopt;
}

std::string DatedAsideBase(const fs::path& file) {
    using namespace std::chrono;
    // Whole seconds, split into the day and the time within that day. Two moves in the same second
    // get the same base, which MoveAside resolves by adding a number.
    const auto now = floor<seconds>(Clock::Now());
    const auto day = floor<days>(now);
    const year_month_day ymd{day};
    const hh_mm_ss hms{now - day};
    return fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", file.string(), int(ymd.year()),
                       unsigned(ymd.month()), unsigned(ymd.day()), hms.hours().count(),
                       hms.minutes().count(), hms.seconds().count());
}

// Looks at the link itself rather than its target, so a dangling symlink counts as taken. The
// companion names count as well, because MoveAside renames companions along with the file.
bool NameTaken(const std::string& name) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(name, ec))) return true;
    for (const char* suffix : kCompanions)
        if (fs::exists(fs::symlink_status(name + suffix, ec))) return true;
    return false;
}

// Moves the file and its companions to one fresh dated name. The companions go first: a
// stale -wal left beside the new empty file would be replayed into it.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::string base = DatedAsideBase(file);
    std::string target;
    // Tries the base name, then base-2, base-3 and so on up to base-9999; the first free one ends
    // the loop.
    for (int n = 1; n < 10000 && target.empty(); ++n) {
        std::string candidate = n == 1 ? base : fmt::format("{}-{}", base, n);
        if (!NameTaken(candidate)) target = std::move(candidate);
    }
    if (target.empty()) {
        error = fmt::format("no free name beside {}", base);
        return std::nullopt;
    }
    std::vector<std::pair<fs::path, fs::path>> moved;
    auto undo = [&] {
        std::error_code ignored;
        // Puts the companions back beside the main file, newest move first. Errors are ignored
        // because the caller already has the failure to report.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ignored);
    };
    std::error_code ec;
    for (const char* suffix : kCompanions) {
        fs::path from = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::path to = target + suffix;
        fs::rename(from, to, ec);
        if (ec) {
            error = fmt::format("cannot rename {}: {}", from.string(), ec.message());
            undo();
            return std::nullopt;
        }
        moved.emplace_back(from, to);
    }
    // The main file moves last, so when any rename fails it is still under its own name and only
    // companions need moving back.
    fs::rename(file, target, ec);
    if (ec) {
        error = fmt::format("cannot rename {}: {}", file.string(), ec.message());
        undo();
        return std::nullopt;
    }
    return fs::path(target);
}

// "file:" URI of a path, for opening read-only; every byte a URI could misread is escaped.
std::string FileUri(const fs::path& file, const char* query) {
    std::string uri = "file:";
    // A '?' or '#' in the path would otherwise end it early: "a?b" becomes "a%3Fb", which leaves
    // the appended '?' as the only query mark. The unsigned char keeps bytes above 127 within the
    // range isalnum accepts.
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') uri += static_cast<char>(c);
        else uri += fmt::format("%{:02X}", c);
    }
    return uri + "?" + query;
}

}  // namespace

// One SQLite connection together with the statements prepared on it. OpenReadOnly prepares none of
// them, so readOnly has to be checked before a statement is used.
struct SettingsStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    // Set when Step fails, while the connection still holds the message; later calls on the
    // connection may replace that message.
    std::string lastError;
    int walPages = 0;  // pages in the write-ahead log, as the commit hook last saw them
    // Why this session cannot write the file; empty when it can.
    std::string readOnly;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    ~Database() {
        // Statements go first, because sqlite3_close refuses a connection that still has some.
        // After a failed open many are null, which finalize ignores.
        for (sqlite3_stmt* s : {begin, commit, rollback, update, insert, erase, eraseAll}) sqlite3_finalize(s);
        if (db && sqlite3_close(db) != SQLITE_OK) {
            Debug::LogError(fmt::format("prefs: closing the database failed: {}", sqlite3_errmsg(db)));
            // Leaves SQLite to free the connection once whatever still holds it is finished.
            sqlite3_close_v2(db);
        }
    }

    std::string Error(int rc) const { return fmt::format("{} (sqlite code {})", sqlite3_errmsg(db), rc); }

    OpenError Fail(int rc, std::string_view what) const {
        return OpenError{IsDamage(rc), fmt::format("{}: {}", what, Error(rc))};
    }

    // Runs a prepared statement to completion and rewinds it for the next use.
    int Step(sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        // A returned row counts as success: callers want the outcome, not the data.
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) rc = SQLITE_OK;
        else lastError = Error(rc);
        sqlite3_reset(s);
        // Drops the pointers Bind set without copying, so the statement does not keep addresses of
        // strings that may be gone by its next use.
        sqlite3_clear_bindings(s);
        return rc;
    }

    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // First column of the first row as text ("" when there is no row).
    int QueryText(const char* sql, std::string& out) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                // A NULL column comes back as a null pointer, from which a std::string cannot be
                // assigned.
                out = text ? text : "";
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                out.clear();
                rc = SQLITE_OK;
            }
        }
        sqlite3_finalize(s);
        return rc;
    }

    int Prepare(const char* sql, sqlite3_stmt** out) {
        // The persistent flag tells SQLite that the statement will be kept and reused for a long
        // time.
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    }

    std::optional<OpenError> Open(const fs::path& file, bool existed, Values& values,
                                  std::vector<SkippedRow>& skipped);
    std::optional<OpenError> OpenReadOnly(const fs::path& file, const char* mode, Values& values,
                                          std::vector<SkippedRow>& skipped);
    std::optional<OpenError> Check();
    std::optional<OpenError> CheckSchema(const fs::path& file, bool& fresh);
    std::optional<OpenError> Load(Values& values, std::vector<SkippedRow>& skipped);
    static size_t Salvage(const fs::path& file, Values& values);

    // Parameter 1 is the key, 2 the type number and 3 the value, as both the update and the insert
    // number them. Key and text are bound without a copy, so both must outlive the Step that
    // follows.
    static void Bind(sqlite3_stmt* s, const std::string& key, const Value& value) {
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int64(s, 2, kTypeInt);
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int64(s, 2, kTypeFloat);
            sqlite3_bind_double(s, 3, *f);
        } else {
            const auto& text = std::get<std::string>(value);
            sqlite3_bind_int64(s, 2, kTypeString);
            sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }

    // An update, and an insert when no row had the key: this works on tables without a
    // primary key too, and leaves any columns this version does not know as they were.
    int Upsert(const std::string& key, const Value& value) {
        Bind(update, key, value);
        int rc = Step(update);
        // SQLite counts the rows an update matched even when the new value equals the old one, so
        // 0 means that no row has this key.
        if (rc != SQLITE_OK || sqlite3_changes(db) > 0) return rc;
        Bind(insert, key, value);
        return Step(insert);
    }

    // Deleting a key that has no row matches nothing and still succeeds, so the caller need not
    // know whether the key was ever saved.
    int Erase(const std::string& key) {
        sqlite3_bind_text64(erase, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        return Step(erase);
    }
};

std::optional<OpenError> SettingsStore::Database::Open(const fs::path& file, bool existed,
                                                       Values& values,
                                                       std::vector<SkippedRow>& skipped) {
    // The order matters: integrity and layout are checked before the first write, then come WAL
    // mode, the table, the rows and the statements. A failure after the rows were read leaves
    // `values` and `skipped` filled, so a caller must clear both before trying again.
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);  // so a file named ":memory:" stays a file
    int rc = sqlite3_open_v2((ec ? file : absolute).c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open can still leave a handle in db; Fail takes its message from it and the
    // destructor closes it.
    if (rc != SQLITE_OK) return Fail(rc, "cannot open it");
    // Until the file is known good, closing must not checkpoint into it: a damaged file is
    // moved aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    std::string text;
    if (existed)
        if (auto err = Check()) return err;
    // Checked before the first write, for the same reason.
    bool fresh = false;
    if (auto err = CheckSchema(file, fresh)) return err;
    if (!readOnly.empty()) return OpenError{false, readOnly};
    // When the system denies writing, SQLite may open the file read-only and still report success,
    // so the outcome has to be asked for.
    if (sqlite3_db_readonly(db, "main") == 1)
        return OpenError{false, "it can only be opened read-only"};
    rc = QueryText("PRAGMA journal_mode=WAL", text);
    if (rc != SQLITE_OK) return Fail(rc, "cannot switch it to WAL");
    if (text != "wal") return OpenError{false, fmt::format("it stays in journal mode '{}', not WAL", text)};
    // With a write-ahead log, NORMAL syncs at checkpoints rather than at each commit. A power cut
    // may lose the latest saves but leaves the database consistent.
    rc = Exec("PRAGMA synchronous=NORMAL");
    if (rc != SQLITE_OK) return Fail(rc, "cannot set its sync mode");
    // No checkpoint at commit (SQLite's default runs one, with an fsync, every 1000 pages on
    // whichever commit crosses the line, in the middle of play); the hook only counts the log.
    sqlite3_wal_hook(
        db,
        [](void* pages, sqlite3*, const char*, int count) {
            *static_cast<int*>(pages) = count;
            // An error code here would make the commit report failure although its data is already
            // in the log.
            return SQLITE_OK;
        },
        &walPages);
    if (fresh) {
        // The table and the version number go into one transaction, so an interrupted start leaves
        // both or neither.
        rc = Exec(fmt::format("BEGIN IMMEDIATE;"
                              "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)"
                              " WITHOUT ROWID;"
                              "PRAGMA user_version = {};"
                              "COMMIT;",
                              kSchemaVersion).c_str());
        if (rc != SQLITE_OK) {
            // Taken before the rollback, which would replace the connection's message.
            OpenError err = Fail(rc, "cannot create its table");
            // Autocommit is off only while a transaction is open, so nothing is rolled back when
            // BEGIN itself failed.
            if (!sqlite3_get_autocommit(db)) Exec("ROLLBACK");
            return err;
        }
    }
    if (auto err = Load(values, skipped)) return err;

    if ((rc = Prepare("BEGIN IMMEDIATE", &begin)) != SQLITE_OK ||
        (rc = Prepare("COMMIT", &commit)) != SQLITE_OK ||
        (rc = Prepare("ROLLBACK", &rollback)) != SQLITE_OK ||
        (rc = Prepare("UPDATE prefs SET type = ?2, value = ?3 WHERE key = ?1", &update)) != SQLITE_OK ||
        (rc = Prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &insert)) != SQLITE_OK ||
        (rc = Prepare("DELETE FROM prefs WHERE key = ?1", &erase)) != SQLITE_OK ||
        (rc = Prepare("DELETE FROM prefs", &eraseAll)) != SQLITE_OK)
        return Fail(rc, "cannot prepare its statements");

    // The file has passed, so from here closing may copy the log into the main file again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return std::nullopt;
}

// The integrity check, reported as one short reason.
std::optional<OpenError> SettingsStore::Database::Check() {
    std::string text;
    const int rc = QueryText("PRAGMA quick_check", text);
    // A query that fails is judged by its code, so a lock is not mistaken for damage. An answer
    // other than "ok" counts as damage below.
    if (rc != SQLITE_OK) return Fail(rc, "it cannot be read");
    if (text == "ok") return std::nullopt;
    // One log line, and short: the check can list a hundred problems.
    for (char& c : text)
        if (c == '\n') c = ' ';
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return OpenError{true, fmt::format("it fails its integrity check: {}", text)};
}

// For a file this session cannot write: nothing is ever written, not even the -shm when the
// folder refuses it (`mode` "immutable=1" reads the main file alone).
std::optional<OpenError> SettingsStore::Database::OpenReadOnly(const fs::path& file, const char* mode,
                                                               Values& values,
                                                               std::vector<SkippedRow>& skipped) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(file, ec);
    int rc = sqlite3_open_v2(FileUri(ec ? file : absolute, mode).c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "cannot open it read-only");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (auto err = Check()) return err;
    bool fresh = false;
    if (auto err = CheckSchema(file, fresh)) return err;
    // Nothing can be created in this mode, so an empty database is an error here, whereas Open
    // would make the table.
    if (fresh) return OpenError{false, "it holds no table yet"};
    return Load(values, skipped);
}

// Every row still readable in a damaged file, without writing to it.
size_t SettingsStore::Database::Salvage(const fs::path& file, Values& values) {
    return StoreSalvage::ReadableRowsOfFile(file, [&](sqlite3_stmt* row) {
        // Rows with a non-text key or a value that does not decode are passed over without a log
        // line. When a key turns up twice, the row met last wins.
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) return;
        std::string why;
        if (auto value = Decode(row, why))
            values.insert_or_assign(std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                                                static_cast<size_t>(sqlite3_column_bytes(row, 0))),
                                    Entry{std::move(*value)});
    });
}

// Reads only; `fresh` says the file is empty and the table is still to be made.
std::optional<OpenError> SettingsStore::Database::CheckSchema(const fs::path& file, bool& fresh) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &s, nullptr);
    std::vector<std::string> columns;
    std::vector<std::string> unfillable;  // columns an insert of key, type and value would leave NULL
    // rc is put back to OK after each row so that the condition steps again. A failed prepare
    // skips the loop, and its code is reported after it.
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        columns.emplace_back(name ? name : "");
        const bool ours = columns.back() == "key" || columns.back() == "type" || columns.back() == "value";
        // In table_info, column 3 is the NOT NULL flag and column 4 the default. An extra column
        // that is NOT NULL without a default would make every insert of a new key fail.
        if (!ours && sqlite3_column_int(s, 3) != 0 && sqlite3_column_type(s, 4) == SQLITE_NULL)
            unfillable.push_back(columns.back());
        rc = SQLITE_OK;
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE && rc != SQLITE_OK) return Fail(rc, "cannot read its layout");

    // table_info gives no rows for a missing table. If the database has no objects at all it is
    // new and gets its table later; if it has others it is reported as damaged, which makes the
    // store move an existing file aside.
    if (columns.empty()) {
        std::string tables;
        rc = QueryText("SELECT count(*) FROM sqlite_master", tables);
        if (rc != SQLITE_OK) return Fail(rc, "cannot read its layout");
        if (tables != "0") return OpenError{true, "it is a database without a prefs table"};
        fresh = true;
        return std::nullopt;
    }
    for (const char* needed : {"key", "type", "value"})
        if (std::find(columns.begin(), columns.end(), needed) == columns.end())
            return OpenError{true, fmt::format("its prefs table has the columns ({}), without {}",
                                               fmt::join(columns, ", "), needed)};
    // Not an error at this point: a read-only open can still load the rows, while Open turns this
    // reason into a failure that is not damage.
    if (!unfillable.empty())
        readOnly = fmt::format("its prefs table has column(s) ({}) that this version cannot fill",
                               fmt::join(unfillable, ", "));
    std::string version;
    rc = QueryText("PRAGMA user_version", version);
    if (rc != SQLITE_OK) return Fail(rc, "cannot read its version");
    // The leading zero keeps stoll from throwing on an empty answer, and "1" becomes "01", which
    // still reads as 1.
    if (std::stoll("0" + version) > kSchemaVersion)
        Debug::LogWarning(fmt::format("prefs: {} was written by a newer version (schema {}, this is {}); "
                                      "reading what this version knows",
                                      file.string(), version, kSchemaVersion));
    return std::nullopt;
}

std::optional<OpenError> SettingsStore::Database::Load(Values& values,
                                                       std::vector<SkippedRow>& skipped) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &s, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        std::string why;
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            // There is no key text to show in the log, so the kind of storage is named instead.
            skipped.push_back({fmt::format("({})", StorageName(sqlite3_column_type(s, 0))),
                               "the key is not text"});
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
        // A table without a primary key may hold a key twice; the row read last wins.
        if (auto value = Decode(s, why)) values.insert_or_assign(std::move(key), Entry{std::move(*value)});
        else skipped.push_back({std::move(key), std::move(why)});
    }
    sqlite3_finalize(s);
    // DONE is the one good ending. An error halfway fails the load, so part of the rows is not
    // taken for all of them.
    if (rc != SQLITE_DONE) return Fail(rc, "cannot read its rows");
    return std::nullopt;
}

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
    if (!file_.empty()) {
        // Remembers that a file was asked for, so that Save reports failure, not success, when the
        // file could not be used.
        wantedFile_ = true;
        Open();
    }
    // Comes after Open because the dirty list is sized by the number of loaded entries.
    MakeRoomForNewKeys();
}

// Builds map nodes in a scratch map and extracts them, so that a new key can later be linked into
// values_ without allocating a node. The numbers used as keys serve only to keep the 32 scratch
// entries distinct.
void SettingsStore::MakeRoomForNewKeys() {
    constexpr size_t kNewKeys = 32;   // more than the game's keys that a first round writes
    constexpr size_t kKeyRoom = 48;   // longer keys allocate as before
    Values made;
    for (size_t i = 0; i < kNewKeys; ++i) {
        std::string key;
        key.reserve(kKeyRoom);
        key = std::to_string(i);
        made.emplace(std::move(key), Entry{});  // the string's buffer moves into the node
    }
    spareNodes_.reserve(kNewKeys);
    while (!made.empty()) spareNodes_.push_back(made.extract(made.begin()));
    // Room for the loaded entries and the spare ones to be dirty at the same time.
    dirty_.reserve(values_.size() + kNewKeys);
}

// The key must not be in the map yet: the insert would keep the old entry and drop this one.
// Change and DeleteKey both look it up first.
SettingsStore::Values::iterator SettingsStore::NewEntry(std::string_view key, Entry entry) {
    // A spare node serves only when its key buffer is already large enough. A longer key, or an
    // empty stock, takes the allocating path below.
    if (!spareNodes_.empty() && key.size() <= spareNodes_.back().key().capacity()) {
        Values::node_type node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        node.key().assign(key);
        node.mapped() = std::move(entry);
        return values_.insert(std::move(node)).position;
    }
    return values_.emplace(std::string(key), std::move(entry)).first;
}

// Does not save: changes made since the last successful Save go with the object.
SettingsStore::~SettingsStore() { Prefs::Forget(this); }

// Ends in one of these states: db_ writable, db_ read-only, or no db_ and a memory-only session,
// which may still start with salvaged values. Failures are told through the log alone, and later
// calls tell the states apart by db_ and its readOnly text.
void SettingsStore::Open() {
    const std::string name = file_.string();
    const std::string memoryOnly = "settings are memory only this session";
    std::error_code ec;
    // The absolute form gives a bare file name a parent too, namely the working directory.
    const fs::path parent = fs::absolute(file_, ec).parent_path();
    if (!ec && !parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            Debug::LogError(fmt::format("prefs: cannot create the folder {} for {}: {}; {}", parent.string(),
                                        name, ec.message(), memoryOnly));
            return;
        }
    }
    const auto status = fs::status(file_, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        Debug::LogError(fmt::format("prefs: cannot use {}: it is not a regular file; {}", name, memoryOnly));
        return;
    }

    // A file this process may not write is only read, so that not even an empty -wal or -shm
    // is left beside it.
    if (existed && ::access(file_.c_str(), W_OK) != 0) {
        const std::string why = fmt::format("it is not writable ({})", std::strerror(errno));
        if (OpenReadOnly(why)) return;
        Debug::LogError(fmt::format("prefs: cannot use {}: {}; left it as it is, {}", name, why, memoryOnly));
        return;
    }

    auto db = std::make_unique<Database>();
    Values loaded;
    std::vector<SkippedRow> skipped;
    auto err = db->Open(file_, existed, loaded, skipped);
    // Salvage is for a file that was there before. Damage reported on one just created falls
    // through to the plain failure further down.
    if (err && err->damaged && existed) {
        const std::string damage = err->reason;
        Values salvaged;
        // The connection is closed before the file is read again and renamed.
        db.reset();
        Database::Salvage(file_, salvaged);
        const size_t readable = salvaged.size();
        const std::string carried =
            readable == 0 ? std::string("nothing in it could be read")
                          : fmt::format("{} key(s) in it could still be read", readable);
        std::string moveError;
        const auto aside = MoveAside(file_, moveError);
        if (!aside) {
            Debug::LogError(fmt::format("prefs: {} is damaged ({}) and could not be moved aside ({}); left it as it "
                                        "is; {}; {}",
                                        name, damage, moveError, carried, memoryOnly));
            // db_ stays null, so the salvaged values can be read this session while Save reports
            // failure.
            values_ = std::move(salvaged);
            return;
        }
        db = std::make_unique<Database>();
        loaded.clear();
        skipped.clear();
        // The old file has been moved away, so this call creates a new one and has no content to
        // check.
        err = db->Open(file_, false, loaded, skipped);
        if (err) {
            Debug::LogError(fmt::format("prefs: {} is damaged ({}); moved it to {}; {}; cannot create a fresh file: "
                                        "{}; {}",
                                        name, damage, aside->string(), carried, err->reason, memoryOnly));
            values_ = std::move(salvaged);
            return;
        }
        Debug::LogError(fmt::format("prefs: {} is damaged ({}); moved it to {}; {}{}", name, damage,
                                    aside->string(), carried,
                                    readable == 0 ? ", so the settings start empty" : " and were kept in a fresh file"));
        values_ = std::move(salvaged);
        db_ = std::move(db);
        dirty_.reserve(values_.size() + 32);
        // The fresh file holds none of these entries, so all are marked for the Save below. If
        // that fails the marks remain, and the next Save writes them.
        for (auto it = values_.begin(); it != values_.end(); ++it) MarkDirty(it);
        Save();
        return;
    }
    if (err && existed) {
        // Cannot be written: read what is there and run without saving.
        db.reset();
        loaded.clear();
        skipped.clear();
        // If this fails too, err still holds the first reason, which the message below reports.
        if (OpenReadOnly(err->reason)) return;
    }
    if (err) {
        Debug::LogError(existed ? fmt::format("prefs: cannot use {}: {}; left it as it is, {}", name, err->reason,
                                              memoryOnly)
                                : fmt::format("prefs: cannot create {}: {}; {}", name, err->reason, memoryOnly));
        return;
    }

    for (const auto& row : skipped)
        Debug::LogWarning(fmt::format("prefs: {}: skipped key '{}': {}; the row stays in the file", name, row.key,
                                      row.reason));
    // Installed only once opening has succeeded, so rows from a failed attempt do not end up among
    // the settings.
    values_ = std::move(loaded);
    dirty_.reserve(values_.size());
    db_ = std::move(db);
    Debug::Log(fmt::format("prefs: opened {} ({} keys)", name, values_.size()));
}

// Tries the modes in order and installs the first that opens; false means that none did. A damaged
// file also ends the search, with whatever Salvage could read from it.
bool SettingsStore::OpenReadOnly(const std::string& why) {
    const std::string name = file_.string();
    std::string tried;
    // Without a -wal there is nothing but the main file to read, and immutable=1 reads it
    // without making a -shm; with one, its changes are read through a -shm where one can be made.
    std::error_code ec;
    // On an error file_size returns the largest value, which is above 0, so ec has to be tested as
    // well. A missing -wal therefore counts as none.
    const bool hasWal = fs::file_size(file_.string() + "-wal", ec) > 0 && !ec;
    const std::vector<const char*> modes =
        hasWal ? std::vector<const char*>{"mode=ro", "immutable=1"} : std::vector<const char*>{"immutable=1"};
    for (const char* mode : modes) {
        auto db = std::make_unique<Database>();
        Values loaded;
        std::vector<SkippedRow> skipped;
        auto err = db->OpenReadOnly(file_, mode, loaded, skipped);
        if (err && err->damaged) {
            loaded.clear();
            Database::Salvage(file_, loaded);
        } else if (err) {
            tried += fmt::format("{}{}: {}", tried.empty() ? "" : "; ", mode, err->reason);
            continue;
        }
        // immutable=1 reads the main file alone, so commits still in the log are absent from what
        // was loaded; the message below says so.
        const bool walSkipped = hasWal && std::string_view(mode) == "immutable=1";
        for (const auto& row : skipped)
            Debug::LogWarning(fmt::format("prefs: {}: skipped key '{}': {}; the row stays in the file", name, row.key,
                                          row.reason));
        // Marks the session as read-only for Save and Checkpoint, and replaces any reason
        // CheckSchema left so that later messages repeat the one logged here.
        db->readOnly = why;
        values_ = std::move(loaded);
        db_ = std::move(db);
        Debug::LogError(fmt::format("prefs: cannot write {}: {}; left it as it is and loaded its {} key(s) read-only{}"
                                    "; this session runs without saving",
                                    name, why, values_.size(),
                                    walSkipped ? " (without the changes still in its -wal, which cannot be read here)"
                                               : ""));
        return true;
    }
    Debug::LogWarning(fmt::format("prefs: {} cannot be read either ({})", name, tried));
    return false;
}

// False as well when there is no database at all, which is a memory-only session and not a
// read-only one.
bool SettingsStore::IsReadOnly() const { return db_ && !db_->readOnly.empty(); }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    // A deleted key keeps its entry with `present` false, so finding the entry is not enough.
    if (it == values_.end() || !it->second.present) return defaultValue;
    // Types are not converted: a key last set with SetFloat gives the default here, even if it
    // holds 5.0.
    const int* v = std::get_if<int>(&it->second.value);
    return v ? *v : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) return defaultValue;
    const float* v = std::get_if<float>(&it->second.value);
    return v ? *v : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.present)
        if (const std::string* v = std::get_if<std::string>(&it->second.value)) return *v;
    return std::string(defaultValue);
}

// The flag puts an entry in the list at most once, however often it changes between saves. The
// list holds iterators into values_, so entries must not be erased from the map while they are
// listed.
void SettingsStore::MarkDirty(Values::iterator it) {
    if (it->second.dirty) return;
    it->second.dirty = true;
    dirty_.push_back(it);
}

void SettingsStore::ClearDirty() {
    for (auto it : dirty_) it->second.dirty = false;
    dirty_.clear();
}

// Finds or creates the entry, revives it if it was deleted and marks it dirty. The value is still
// the old one, perhaps of another type, until the caller overwrites it.
SettingsStore::Entry& SettingsStore::Change(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = NewEntry(key, Entry{});
        // Room for every entry to be dirty at once, grown with the entries (a new key has just
        // allocated anyway), so marking an existing key never does.
        if (dirty_.capacity() < values_.size()) dirty_.reserve(2 * values_.size());
    }
    it->second.present = true;
    MarkDirty(it);
    return it->second;
}

// The old value is not compared, so setting the same number again still costs a write at the next
// Save.
void SettingsStore::SetInt(std::string_view key, int value) { Change(key).value = value; }

void SettingsStore::SetFloat(std::string_view key, float value) {
    // SQLite stores NaN as NULL, which Decode would reject at the next load, so the key would be
    // lost.
    if (std::isnan(value)) {
        Debug::LogWarning(fmt::format("prefs: SetFloat('{}') with NaN ignored; the key keeps its value", key));
        return;
    }
    Change(key).value = value;
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Value& v = Change(key).value;
    // Assigned into the string already there, which keeps its capacity.
    if (std::string* s = std::get_if<std::string>(&v)) s->assign(value);
    else v.emplace<std::string>(value);
}

bool SettingsStore::HasKey(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.present;
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        // Marked even when not in memory: the row may be one this version skipped at load.
        // After a DeleteAll() the whole table goes anyway.
        if (clearAll_) return;
        // The 0 is a filler: nothing reads the value of an absent entry, and Save only needs its
        // key for the delete.
        it = NewEntry(key, Entry{Value{0}, false});
        if (dirty_.capacity() < values_.size()) dirty_.reserve(2 * values_.size());
    }
    it->second.present = false;
    // With a delete-all pending, Save empties the table first, so an absent entry needs no delete
    // of its own. One set after the DeleteAll is already listed, and its erase then matches no
    // row.
    if (!clearAll_) MarkDirty(it);
}

// Earlier changes leave the dirty list because emptying the table covers them. Later ones are
// listed afresh and written after it: SetInt("a"), DeleteAll, SetInt("b") leaves only b. Rows that
// were skipped at load go as well.
void SettingsStore::DeleteAll() {
    for (auto& [key, entry] : values_) entry.present = false;
    ClearDirty();
    clearAll_ = true;
}

// Writes a pending delete-all and the dirty entries as one transaction. On failure both are kept,
// so the next call repeats the whole set.
bool SettingsStore::Save() {
    if (!db_) {
        if (!wantedFile_) {
            // Without a file there is nothing to write, so the marks are dropped and the save
            // counts as done.
            ClearDirty();
            clearAll_ = false;
            return true;
        }
        Debug::LogError(fmt::format("prefs: not saved: {} could not be used at start; settings are memory only "
                                    "this session",
                                    file_.string()));
        return false;
    }
    // Tested before readOnly, so a read-only session without changes still reports success.
    if (dirty_.empty() && !clearAll_) return true;
    if (!db_->readOnly.empty()) {
        Debug::LogError(fmt::format("prefs: not saved: {} cannot be written ({}); this session runs without saving",
                                    file_.string(), db_->readOnly));
        return false;
    }

    Database& d = *db_;
    // BEGIN IMMEDIATE takes the write lock, so another process holding it is met here, before any
    // row is touched. Once a step fails, rc keeps the following ones from running.
    int rc = d.Step(d.begin);
    // Has to precede the entries: those in the list were changed after the DeleteAll and must
    // survive it.
    if (rc == SQLITE_OK && clearAll_) rc = d.Step(d.eraseAll);
    for (auto it = dirty_.begin(); rc == SQLITE_OK && it != dirty_.end(); ++it) {
        const auto& [key, entry] = **it;
        rc = entry.present ? d.Upsert(key, entry.value) : d.Erase(key);
    }
    if (rc == SQLITE_OK) rc = d.Step(d.commit);
    // The commit has already succeeded, so the result of the checkpoint does not change that of
    // the save.
    if (rc == SQLITE_OK && d.walPages >= kWalPagesForcingCheckpoint) Checkpoint();
    if (rc != SQLITE_OK) {
        // Copied first, because a failing rollback would overwrite lastError.
        const std::string why = d.lastError;
        // Some errors, such as a full disk, can make SQLite roll back by itself. Autocommit is
        // then on again, and a second ROLLBACK would only fail.
        if (!sqlite3_get_autocommit(d.db)) d.Step(d.rollback);
        Debug::LogError(fmt::format("prefs: could not save {}: {}; {} change(s){} kept for the next save",
                                    file_.string(), why, dirty_.size(), clearAll_ ? " and a delete-all" : ""));
        return false;
    }
    ClearDirty();
    clearAll_ = false;
    return true;
}

bool SettingsStore::Checkpoint() {
    // Without a writable file there is no log of this session's to copy, so that counts as
    // success.
    if (!db_ || !db_->readOnly.empty()) return true;
    int logged = 0, copied = 0;
    // PASSIVE copies what it can without waiting for other connections. SQLITE_BUSY is therefore
    // not an error: the pages stay in the log for a later checkpoint.
    const int rc = sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) {
        Debug::LogError(fmt::format("prefs: could not checkpoint {}: {}", file_.string(), db_->Error(rc)));
        return false;
    }
    // All copied: the next commit starts the log over.
    if (rc == SQLITE_OK && logged >= 0 && copied == logged) db_->walPages = 0;
    // A partial copy also returns true. With 40 pages logged and 25 copied, walPages keeps its
    // count, so Save tries again after a commit that finds it at the threshold.
    return true;
}

int SettingsStore::WalPages() const { return db_ ? db_->walPages : 0; }

// Blocks the calling thread between tries: 3 attempts sleep at most twice. One try is made even
// when `attempts` is 0 or less.
bool SettingsStore::SaveRetrying(int attempts, std::chrono::milliseconds pause) {
    for (int attempt = 1;; ++attempt) {
        if (Save()) {
            if (attempt > 1) Debug::Log(fmt::format("prefs: saved {} at attempt {}", file_.string(), attempt));
            return true;
        }
        // Waiting can outlast another process's lock, but it cannot bring back a missing or
        // read-only database, so those give up at once.
        if (attempt >= attempts || !db_ || !db_->readOnly.empty()) return false;
        std::this_thread::sleep_for(pause);
    }
}

std::optional<SettingsStore::Value> SettingsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) return std::nullopt;
    return it->second.value;
}

// Includes keys not yet saved; leaves out deleted ones and rows skipped at load.
std::vector<std::string> SettingsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, entry] : values_)
        if (entry.present) keys.push_back(key);
    return keys;
}

}  // namespace tw
