/*
 * Checks a typed key-value store kept in a SQLite table, and the static Prefs calls that forward
 * to whichever store is installed. A typical test opens a store in a fresh folder, changes and
 * saves it, then opens the same path again to see what reached the disk. A second, plain SQLite
 * connection plants or inspects rows, and other helpers damage the file's bytes. Log marks taken
 * before a step limit the checks to the messages that came after it. One test forks a child and
 * kills it in the middle of saving.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/store/prefs.h"
#include "platform/store/settings_store.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using Value = SettingsStore::Value;
using Contents = std::map<std::string, Value>;

// --- helpers -------------------------------------------------------------------------------

std::string Show(const Value& v) {
    if (const int* i = std::get_if<int>(&v)) return fmt::format("int {}", *i);
    if (const float* f = std::get_if<float>(&v)) return fmt::format("float {}", *f);
    const auto& s = std::get<std::string>(v);
    // Long strings are shown by size alone, so a mismatch on a value of 100000 bytes does not
    // flood the test output.
    return s.size() > 40 ? fmt::format("string of {} bytes", s.size()) : fmt::format("string '{}'", s);
}

// Floats compare by bits, so -0.0 and 0.0 stay apart.
bool Same(const Value& a, const Value& b) {
    // The type counts as part of the value: int 1 and float 1 are not the same.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    // Reached for ints and strings; floats have been compared by their bits above.
    return a == b;
}

void ExpectContents(const SettingsStore& store, const Contents& expected) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : expected) keys.push_back(key);
    // The map iterates in sorted order, so this requires Keys() to be sorted too, and it rules out
    // extra keys as well as missing ones.
    EXPECT_EQ(store.Keys(), keys);
    for (const auto& [key, value] : expected) {
        auto found = store.Find(key);
        // Leaves just this helper on failure; the test that called it goes on.
        ASSERT_TRUE(found.has_value()) << "missing key '" << key << "'";
        EXPECT_TRUE(Same(*found, value)) << "key '" << key << "': " << Show(*found) << ", expected "
                                         << Show(value);
    }
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Compares without printing: the files hold binary pages.
::testing::AssertionResult SameBytes(const fs::path& file, const std::string& expected) {
    const std::string actual = ReadBytes(file);
    if (actual == expected) return ::testing::AssertionSuccess();
    // Ends at the first differing byte, or at the shorter length when one file is the beginning of
    // the other: 4096 equal bytes against 8192 reports byte 4096.
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return ::testing::AssertionFailure() << file << " has " << actual.size() << " bytes, expected "
                                         << expected.size() << "; first difference at byte " << at;
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // Truncates first, so nothing of a longer old file remains after the new bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// True when a single line contains all the pieces, in any order. Pieces spread over two lines do
// not count.
bool Logged(const std::vector<LogLine>& lines, std::initializer_list<std::string_view> pieces) {
    for (const auto& line : lines) {
        bool all = true;
        for (auto piece : pieces) all = all && line.text.find(piece) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string Dump(const std::vector<LogLine>& lines) {
    std::string out;
    for (const auto& line : lines) out += fmt::format("  [{}] {}\n", LogSystem::LevelName(line.level), line.text);
    return out;
}

// A second, plain connection, to look at the file or plant rows the way a broken tool would.
class RawDb {
public:
    // Creates the file when it is absent, which the tests that build a table by hand depend on.
    // Failures are reported with EXPECT because ASSERT needs a function that returns void.
    explicit RawDb(const fs::path& file) {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    // Closing the connection also rolls back a transaction left open.
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // One string may hold several statements, which the table schemas below make use of.
    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        // SQLite allocates the message, so it goes back through sqlite3_free, which accepts null
        // when there was no error.
        sqlite3_free(error);
    }
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr), SQLITE_OK) << sql;
        // The statement is null when preparing it failed, and then the loop is skipped and
        // finalizing it does nothing.
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            rows.emplace_back();
            for (int c = 0; c < sqlite3_column_count(s); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
                // A null pointer cannot make a std::string, so an SQL NULL is given as the word
                // NULL.
                rows.back().emplace_back(text ? text : "NULL");
            }
        }
        sqlite3_finalize(s);
        return rows;
    }
    // First column of the first row, or an empty string when the query returns no rows.
    std::string One(const std::string& sql) {
        auto rows = Rows(sql);
        return rows.empty() || rows[0].empty() ? "" : rows[0][0];
    }
    sqlite3* Handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A moved-aside database, not one of its -wal/-shm/-journal companions.
bool IsAsideDatabase(const fs::path& p) {
    // The whole name must match. A trailing counter such as -2 is accepted, but -wal is not,
    // because digits have to follow that last dash.
    static const std::regex name(R"(.*\.corrupt-\d{8}-\d{6}(-\d+)?)");
    return std::regex_match(p.filename().string(), name);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        // The process id keeps test programs running side by side apart, and the counter does the
        // same for tests within one process.
        dir_ = fs::temp_directory_path() / fmt::format("tw-store-test-{}-{}", ::getpid(), ++counter);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        file_ = dir_ / "prefs.db";
        // Taken last, so LoggedSinceStart covers what the test itself caused.
        mark_ = LogSystem::LastSeq();
    }
    void TearDown() override {
        std::error_code ec;
        // A test may leave the folder without write permission, which would stop its removal.
        // Errors go into `ec`, so a failed cleanup does not throw out of TearDown.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    std::vector<LogLine> LoggedSinceStart(LogLevel min) const { return LogSystem::Since(mark_, min); }

    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (IsAsideDatabase(entry.path())) found.push_back(entry.path());
        // Directory order is unspecified. Sorted, the dated names come out oldest first.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Enough rows for the table to span several pages.
    void Populate(int count = 300) {
        SettingsStore store(file_);
        // The value follows from the key's number, so a test can recompute it: 27 % 26 is 1, so
        // Key027 holds 100 times b. 300 such rows take over 30000 bytes, well beyond one page of
        // 4096.
        for (int i = 0; i < count; ++i) store.SetString(fmt::format("Key{:03}", i), std::string(100, char('a' + i % 26)));
        // The store is closed when this function returns, so the caller may damage the file
        // afterwards.
        ASSERT_TRUE(store.Save());
    }

    fs::path dir_;
    fs::path file_;
    uint64_t mark_ = 0;
};

// --- round trips ----------------------------------------------------------------------------

TEST_F(SettingsStoreTest, EveryTypeComesBackExactlyAfterReopen) {
    // Holds the edges of each type. The length given for "WithNul" keeps the zero byte inside the
    // string, and the empty string serves once as a value and once as a key.
    const Contents samples = {
        {"Coins", 1234},
        {"Zero", 0},
        {"Negative", -7},
        {"IntMax", INT_MAX},
        {"IntMin", INT_MIN},
        {"Volume", 0.75f},
        {"Third", 1.0f / 3.0f},
        {"NegativeZero", -0.0f},
        {"Subnormal", std::numeric_limits<float>::denorm_min()},
        {"FloatMax", std::numeric_limits<float>::max()},
        {"Infinity", -std::numeric_limits<float>::infinity()},
        {"Name", std::string("Wick")},
        {"EmptyString", std::string()},
        {"Unicode", std::string("h\xc3\xa9llo \xf0\x9f\x94\xa5")},
        {"WithNul", std::string("a\0b", 3)},
        {"Long", std::string(100000, 'z')},
        {"", std::string("the empty key")},
        {"key with spaces/and:colons'\"", 5},
    };
    {
        // Each key first saved under another type: the later set must replace type and value.
        SettingsStore store(file_);
        for (const auto& [key, value] : samples) {
            // Strings start out as an int and the numbers as a string, so each key really does
            // change type.
            if (std::holds_alternative<std::string>(value)) store.SetInt(key, 99);
            else store.SetString(key, "placeholder");
        }
        ASSERT_TRUE(store.Save());
        for (const auto& [key, value] : samples) {
            if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
            else if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
            else store.SetString(key, std::get<std::string>(value));
        }
        // Checked in memory before saving and again after reopening, so a failure shows which side
        // lost the value.
        ExpectContents(store, samples);
        ASSERT_TRUE(store.Save());
    }
    SettingsStore reopened(file_);
    ASSERT_TRUE(reopened.IsPersistent());
    ExpectContents(reopened, samples);
    EXPECT_EQ(reopened.GetInt("Coins"), 1234);
    EXPECT_EQ(reopened.GetFloat("Volume"), 0.75f);
    EXPECT_EQ(reopened.GetString("Name"), "Wick");
    // Valid values, however extreme, must not set off a warning on the way in or out.
    EXPECT_TRUE(LoggedSinceStart(LogLevel::Warning).empty()) << Dump(LoggedSinceStart(LogLevel::Warning));
}

// New keys take nodes the store made ahead, until they run out or a key is too long for them;
// every key must come out under its own name, in order, and after reopening.
TEST_F(SettingsStoreTest, ManyNewKeysOfAnyLengthComeBackUnderTheirOwnNames) {
    std::vector<std::string> keys;
    // The run of k's is 0 to 79 long and the number after it makes the key unique: entry 0 is "0",
    // entry 79 has 81 characters, and entry 80 starts again as "80".
    for (int i = 0; i < 100; ++i) keys.push_back(std::string(static_cast<size_t>(i % 80), 'k') + std::to_string(i));
    {
        SettingsStore store(file_);
        for (size_t i = 0; i < keys.size(); ++i) store.SetInt(keys[i], static_cast<int>(i));
        // Sorted on its own here, since Keys() must return sorted order and not the order of
        // insertion.
        std::vector<std::string> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(store.Keys(), sorted);
        ASSERT_TRUE(store.Save());
    }
    SettingsStore reopened(file_);
    // The default of -1 tells a missing key from the first one, whose stored value is 0.
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(reopened.GetInt(keys[i], -1), static_cast<int>(i)) << keys[i];
    EXPECT_EQ(reopened.Keys().size(), keys.size());
}

TEST_F(SettingsStoreTest, FileHoldsTypedColumnsWalAndAVersion) {
    {
        SettingsStore store(file_);
        store.SetInt("i", 3);
        store.SetFloat("f", 2.5f);
        store.SetString("s", "text");
        ASSERT_TRUE(store.Save());
        // Opened while the store still holds the file, so the rows are seen as another program
        // would find them after a save.
        RawDb raw(file_);
        // The type column holds 1 for int, 2 for float and 3 for string, and the value keeps
        // SQLite's matching storage class. Changing these codes would make existing files
        // unreadable.
        EXPECT_EQ(raw.Rows("SELECT key, type, typeof(value), quote(value) FROM prefs ORDER BY key"),
                  (std::vector<std::vector<std::string>>{
                      {"f", "2", "real", "2.5"}, {"i", "1", "integer", "3"}, {"s", "3", "text", "'text'"}}));
        EXPECT_EQ(raw.One("PRAGMA journal_mode"), "wal");
        EXPECT_EQ(raw.One("PRAGMA user_version"), "1");
    }
    EXPECT_TRUE(fs::exists(file_));
}

TEST_F(SettingsStoreTest, UnsavedChangesAreNotOnDisk) {
    {
        SettingsStore store(file_);
        store.SetInt("Coins", 1);
        store.SetString("Hat", "kept");
        ASSERT_TRUE(store.Save());
        // A change, a new key and a deletion are all left unsaved, and closing the store must not
        // write any of them.
        store.SetInt("Coins", 2);
        store.SetInt("Gems", 3);
        store.DeleteKey("Hat");
    }
    {
        SettingsStore store(file_);
        ExpectContents(store, {{"Coins", 1}, {"Hat", std::string("kept")}});
        // Deleting everything is pending work like the rest: without a Save, the third open still
        // finds both keys.
        store.DeleteAll();
    }
    SettingsStore store(file_);
    ExpectContents(store, {{"Coins", 1}, {"Hat", std::string("kept")}});
}

TEST_F(SettingsStoreTest, SetsAndDeletesComeOutRightAfterReopen) {
    // One step of a scripted sequence; `value` matters for Set and is ignored by the other kinds.
    struct Op {
        enum Kind { Set, Delete, DeleteAll, Save } kind;
        std::string key;
        Value value = 0;
    };
    const auto set = [](std::string key, Value v) { return Op{Op::Set, std::move(key), std::move(v)}; };
    const auto del = [](std::string key) { return Op{Op::Delete, std::move(key)}; };
    const Op clear{Op::DeleteAll, ""};
    const Op save{Op::Save, ""};
    struct Case {
        const char* name;
        std::vector<Op> ops;
        Contents expected;
    };
    // Each script is a different interleaving of sets, deletes and saves. Those with a delete-all
    // in the middle need the old rows cleared before the later sets are written; the other way
    // round, the new keys would be lost.
    const std::vector<Case> cases = {
        {"delete one key", {set("a", 1), set("b", 2), save, del("a"), save}, {{"b", 2}}},
        {"delete all", {set("a", 1), set("b", 2), save, clear, save}, {}},
        {"delete all then set",
         {set("a", 1), set("b", 2), save, clear, set("c", 3), set("a", std::string("new")), save},
         {{"a", std::string("new")}, {"c", 3}}},
        {"delete all, set, delete, set",
         {set("a", 1), save, clear, set("c", 3), del("c"), set("d", 4.5f), save},
         {{"d", 4.5f}}},
        {"delete all after unsaved sets", {set("a", 1), save, set("b", 2), clear, set("c", 3), save}, {{"c", 3}}},
        {"set then delete before saving", {set("a", 1), save, set("b", 2), del("b"), del("a"), save}, {}},
        {"delete then set before saving", {set("a", 1), save, del("a"), set("a", std::string("x")), save},
         {{"a", std::string("x")}}},
        {"delete all twice around a save", {set("a", 1), save, clear, set("b", 2), save, clear, save}, {}},
        {"saves after a delete all", {set("a", 1), save, clear, set("b", 2), save, set("c", 3), save},
         {{"b", 2}, {"c", 3}}},
        {"delete of a key never set", {set("a", 1), save, del("zz"), save}, {{"a", 1}}},
        // A deleted key keeps its place in memory; each of these brings one back after a save.
        {"changed again after a save", {set("a", 1), save, set("a", 2), save, set("a", 3), save}, {{"a", 3}}},
        {"deleted, saved, set again", {set("a", 1), set("b", 2), save, del("a"), save, set("a", 3), save},
         {{"a", 3}, {"b", 2}}},
        {"set again and deleted again across saves",
         {set("a", 1), save, del("a"), save, set("a", 2), save, del("a"), save}, {}},
        {"old key set after a saved delete all", {set("a", 1), set("b", 2), save, clear, save, set("b", 5), save},
         {{"b", 5}}},
        {"never-set key deleted, then set", {set("a", 1), save, del("zz"), save, set("zz", 7), save},
         {{"a", 1}, {"zz", 7}}},
        {"string shortened, then another type, then a string",
         {set("a", std::string(300, 'x')), save, set("a", std::string("y")), save, set("a", 4), set("a", std::string("zz")), save},
         {{"a", std::string("zz")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Each script starts without a database. The error code lets the first pass go by, when
        // there is nothing to remove.
        fs::remove(file_, ec);
        {
            SettingsStore store(file_);
            for (const auto& op : c.ops) {
                switch (op.kind) {
                    case Op::Set:
                        // The setter is chosen by the type held in the variant, so a script can
                        // give one key different types.
                        if (const int* i = std::get_if<int>(&op.value)) store.SetInt(op.key, *i);
                        else if (const float* f = std::get_if<float>(&op.value)) store.SetFloat(op.key, *f);
                        else store.SetString(op.key, std::get<std::string>(op.value));
                        break;
                    case Op::Delete: store.DeleteKey(op.key); break;
                    case Op::DeleteAll: store.DeleteAll(); break;
                    case Op::Save: ASSERT_TRUE(store.Save()); break;
                }
            }
            // The live store and the reopened file must both end in the expected state, since a
            // pending change could be right in memory and wrong on disk.
            ExpectContents(store, c.expected);
        }
        SettingsStore reopened(file_);
        ExpectContents(reopened, c.expected);
    }
}

TEST_F(SettingsStoreTest, SaveWritesOnlyTheChangedKeys) {
    SettingsStore store(file_);
    store.SetInt("Mine", 1);
    store.SetInt("Theirs", 2);
    ASSERT_TRUE(store.Save());
    // Changed behind the store's back: a save that rewrote every key would undo this.
    RawDb raw(file_);
    // 99 exists in the file alone. The store still remembers 2, so a save that wrote "Theirs"
    // would put the 2 back.
    raw.Exec("UPDATE prefs SET value = 99 WHERE key = 'Theirs'");
    store.SetInt("Mine", 5);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'Mine'"), "5");
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'Theirs'"), "99");
    // Deleting gets the same check: it has to remove its own row and leave the other one alone.
    store.DeleteKey("Mine");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(raw.One("SELECT count(*) FROM prefs WHERE key = 'Mine'"), "0");
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'Theirs'"), "99");
}

TEST_F(SettingsStoreTest, ReadingUnderAnotherTypeGivesTheDefaultSilently) {
    {
        SettingsStore store(file_);
        store.SetInt("Int", 5);
        store.SetFloat("Float", 2.5f);
        store.SetString("String", "text");
        store.SetString("Digits", "7");
        ASSERT_TRUE(store.Save());
    }
    SettingsStore store(file_);
    // Marked after the open, so the silence demanded at the end concerns the reads and not the
    // loading.
    const uint64_t mark = LogSystem::LastSeq();
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults are 42, 4.5 and "dflt"; each key reads back only under its own type.
    const Case cases[] = {
        {"Int", 5, 4.5f, "dflt"},
        {"Float", 42, 2.5f, "dflt"},
        {"String", 42, 4.5f, "text"},
        {"Digits", 42, 4.5f, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The key exists whatever type is asked for; it is the typed read that falls back to the
        // default.
        EXPECT_TRUE(store.HasKey(c.key));
        EXPECT_EQ(store.GetInt(c.key, 42), c.asInt);
        EXPECT_EQ(store.GetFloat(c.key, 4.5f), c.asFloat);
        // The string "7" stays a string: asking for an int gives 42, since nothing is converted.
        EXPECT_EQ(store.GetString(c.key, "dflt"), c.asString);
    }
    // Checked from the Log level up, so not even an informational line may come from a mismatched
    // read.
    EXPECT_TRUE(LogSystem::Since(mark, LogLevel::Log).empty()) << Dump(LogSystem::Since(mark, LogLevel::Log));
}

TEST_F(SettingsStoreTest, NanIsRefusedWithAWarningAndTheOldValueStays) {
    {
        SettingsStore store(file_);
        store.SetFloat("Speed", 1.5f);
        store.SetFloat("Speed", std::nanf(""));
        // The refused value leaves the earlier 1.5 in place, both here and after saving and
        // reopening.
        EXPECT_EQ(store.GetFloat("Speed"), 1.5f);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(Logged(LoggedSinceStart(LogLevel::Warning), {"Speed", "NaN"}));
    SettingsStore store(file_);
    ExpectContents(store, {{"Speed", 1.5f}});
}

// --- damaged files --------------------------------------------------------------------------

void Scramble(const fs::path& file, size_t from, size_t to, unsigned seed) {
    std::string bytes = ReadBytes(file);
    std::mt19937 rng(seed);
    // `to` is cut to the file's size, so SIZE_MAX means up to the end and the length never
    // changes. A fixed seed gives the same damage on each run.
    for (size_t i = from; i < std::min(to, bytes.size()); ++i) bytes[i] = static_cast<char>(rng());
    WriteBytes(file, bytes);
}

// Replaces the file with a valid SQLite database made by the given SQL, for damage that lies in
// the layout and not in the bytes.
void Rebuild(const fs::path& file, const std::string& sql) {
    fs::remove(file);
    RawDb raw(file);
    raw.Exec(sql);
}

struct Damage {
    const char* name;
    std::function<void(const fs::path&)> apply;
};

const std::vector<Damage>& Damages() {
    // An SQLite file starts with a 100-byte header, so the second entry ruins just that. The third
    // starts at 4096, which leaves the first page whole, with its header and schema, and spoils
    // the rows behind it.
    static const std::vector<Damage> damages = {
        {"random bytes over the whole file", [](const fs::path& f) { Scramble(f, 0, SIZE_MAX, 1); }},
        {"random bytes over the header", [](const fs::path& f) { Scramble(f, 0, 100, 2); }},
        {"random bytes over the table pages", [](const fs::path& f) { Scramble(f, 4096, SIZE_MAX, 3); }},
        {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 3); }},
        {"plain text", [](const fs::path& f) { WriteBytes(f, "Coins=12\nVolume=0.5\n"); }},
        {"another program's database",
         [](const fs::path& f) { Rebuild(f, "CREATE TABLE scores(name TEXT, points INTEGER); "
                                            "INSERT INTO scores VALUES('x', 1);"); }},
        {"prefs table of another layout",
         [](const fs::path& f) { Rebuild(f, "CREATE TABLE prefs(name TEXT, data BLOB); "
                                            "INSERT INTO prefs VALUES('Coins', x'00');"); }},
    };
    return damages;
}

TEST_F(SettingsStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsFresh) {
    // No counter at the end: the folder is emptied for each kind of damage, so the plain dated
    // name is free.
    const std::regex asideName(R"(prefs\.db\.corrupt-\d{8}-\d{6})");
    for (const auto& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        Populate();
        damage.apply(file_);
        // Read after the damage and before the store sees it, as the reference for the moved-aside
        // file.
        const std::string damaged = ReadBytes(file_);
        const uint64_t mark = LogSystem::LastSeq();
        Contents kept;
        {
            SettingsStore store(file_);
            EXPECT_TRUE(store.IsPersistent());
            // Whatever could still be read comes back exactly as it was saved (a file cut short
            // keeps its first pages); nothing else does.
            for (const auto& key : store.Keys()) {
                // Asserted before the number is parsed, because std::stoi throws on a key that has
                // none.
                ASSERT_EQ(key.rfind("Key", 0), 0u) << key;
                const int i = std::stoi(key.substr(3));
                EXPECT_EQ(store.GetString(key), std::string(100, char('a' + i % 26))) << key;
            }
            // Remembered for the check after reopening, where the rescued keys have to be in the
            // fresh file too.
            for (const auto& key : store.Keys()) kept[key] = store.GetString(key);
            // A third of the file holds roughly a hundred of the 300 rows, so 30 is a cautious
            // lower bound.
            if (std::string_view(damage.name) == "cut short") EXPECT_GT(kept.size(), 30u) << "its first pages are whole";
            const auto aside = AsideFiles();
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(std::regex_match(aside[0].filename().string(), asideName)) << aside[0];
            EXPECT_TRUE(SameBytes(aside[0], damaged)) << "the moved-aside file must be byte for byte what was found";
            const auto errors = LogSystem::Since(mark, LogLevel::Error);
            // One error for the whole rescue, naming both the original path and the new one so
            // that the player's data can be found.
            EXPECT_EQ(errors.size(), 1u) << Dump(errors);
            EXPECT_TRUE(Logged(errors, {file_.string(), aside[0].string(), "damaged"})) << Dump(errors);
            // The fresh store must be usable at once, for new keys as well as the rescued ones.
            store.SetInt("Coins", 7);
            ASSERT_TRUE(store.Save());
        }
        const uint64_t reopenMark = LogSystem::LastSeq();
        SettingsStore reopened(file_);
        EXPECT_EQ(reopened.GetInt("Coins"), 7);
        // The rescued keys and "Coins".
        EXPECT_EQ(reopened.Keys().size(), kept.size() + 1);
        for (const auto& [key, value] : kept) EXPECT_TRUE(Same(*reopened.Find(key), value)) << key;
        // The repaired file opens quietly, and the next check shows that nothing was moved aside a
        // second time.
        EXPECT_TRUE(LogSystem::Since(reopenMark, LogLevel::Warning).empty());
        EXPECT_EQ(AsideFiles().size(), 1u);
    }
}

TEST_F(SettingsStoreTest, EmptyFileLeftByACrashAtCreationIsTakenAsNew) {
    // SQLite takes a file of zero length for a new database, so this must not count as damage.
    WriteBytes(file_, "");
    {
        SettingsStore store(file_);
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Keys().empty());
        store.SetInt("Coins", 2);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(LoggedSinceStart(LogLevel::Warning).empty()) << Dump(LoggedSinceStart(LogLevel::Warning));
    EXPECT_TRUE(AsideFiles().empty());
    SettingsStore store(file_);
    ExpectContents(store, {{"Coins", 2}});
}

TEST_F(SettingsStoreTest, CompanionFilesMoveWithTheDamagedFile) {
    // A -wal holding a change never checkpointed: its content is the player's latest progress.
    Populate();
    {
        RawDb raw(file_);
        raw.Exec("UPDATE prefs SET value = 'latest' WHERE key = 'Key007'");
        // Closing the last connection normally copies the -wal into the database and deletes it.
        // Switching that off leaves the update in the -wal alone, as a crash would.
        ASSERT_EQ(sqlite3_db_config(raw.Handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr), SQLITE_OK);
    }
    const fs::path wal = file_.string() + "-wal";
    // Shows that the setup worked; without a -wal on disk the rest would test nothing.
    ASSERT_TRUE(fs::exists(wal));
    const std::string walBytes = ReadBytes(wal);
    ASSERT_FALSE(walBytes.empty());
    // The database is noise from end to end, so no key can be rescued from it and the store starts
    // empty.
    Scramble(file_, 0, SIZE_MAX, 4);
    const std::string damaged = ReadBytes(file_);

    SettingsStore store(file_);
    EXPECT_TRUE(store.Keys().empty());
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(SameBytes(aside[0], damaged));
    // The -wal gets the same new name with its suffix at the end, so the pair still belongs
    // together for whoever tries to recover it.
    EXPECT_TRUE(SameBytes(aside[0].string() + "-wal", walBytes));
    store.SetInt("Coins", 1);
    ASSERT_TRUE(store.Save());
    // A stale -wal left beside the fresh file could disturb it, so the new content is read back as
    // well.
    SettingsStore reopened(file_);
    ExpectContents(reopened, {{"Coins", 1}});
}

// Builds the dated name a file moved aside at second `t` gets. It has to follow the store's own
// format, or the placeholders made from it would not stand in the way.
std::string AsideNameAt(const fs::path& file, std::chrono::sys_seconds t) {
    using namespace std::chrono;
    // The time is split into whole days for the date and the rest for the clock, so five seconds
    // past 3:04 gives 030405.
    const auto day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss hms{t - day};
    return fmt::format("{}.corrupt-{:04}{:02}{:02}-{:02}{:02}{:02}", file.string(), int(ymd.year()),
                       unsigned(ymd.month()), unsigned(ymd.day()), hms.hours().count(), hms.minutes().count(),
                       hms.seconds().count());
}

TEST_F(SettingsStoreTest, ASecondDamageNeverOverwritesAnEarlierMovedAsideFile) {
    Populate(10);
    Scramble(file_, 0, SIZE_MAX, 5);
    const std::string first = ReadBytes(file_);
    { SettingsStore store(file_); }
    const auto afterFirst = AsideFiles();
    ASSERT_EQ(afterFirst.size(), 1u);
    EXPECT_TRUE(SameBytes(afterFirst[0], first));

    // Taking every dated name around now forces the counter, whatever second the next open lands on.
    std::map<fs::path, std::string> placeholders;
    const auto now = std::chrono::floor<std::chrono::seconds>(Clock::Now());
    // Covers two seconds back to thirty ahead, so the next moves find their dated name taken even
    // on a slow machine.
    for (int s = -2; s <= 30; ++s) {
        fs::path name = AsideNameAt(file_, now + std::chrono::seconds(s));
        // The first moved-aside file may lie in this range and must not be overwritten by a
        // placeholder.
        if (fs::exists(name)) continue;
        placeholders[name] = fmt::format("placeholder {}", s);
        WriteBytes(name, placeholders[name]);
    }
    { SettingsStore store(file_); store.SetInt("Coins", 1); ASSERT_TRUE(store.Save()); }
    Scramble(file_, 0, SIZE_MAX, 6);
    // Damaged again with another seed, after a good store had been saved, so its bytes differ from
    // the first damaged file.
    const std::string second = ReadBytes(file_);
    { SettingsStore store(file_); EXPECT_TRUE(store.Keys().empty()); }

    EXPECT_TRUE(SameBytes(afterFirst[0], first));
    for (const auto& [name, bytes] : placeholders) EXPECT_TRUE(SameBytes(name, bytes)) << name;
    const auto all = AsideFiles();
    // The placeholders, the file from the first damage and the one from the second.
    ASSERT_EQ(all.size(), placeholders.size() + 2);
    // Collects what is neither the first file nor a placeholder, which leaves the one just moved
    // aside.
    std::vector<fs::path> fresh;
    for (const auto& p : all)
        if (p != afterFirst[0] && !placeholders.count(p)) fresh.push_back(p);
    ASSERT_EQ(fresh.size(), 1u);
    // Here the counter is required, because the plain dated names were all taken.
    EXPECT_TRUE(std::regex_match(fresh[0].filename().string(), std::regex(R"(prefs\.db\.corrupt-\d{8}-\d{6}-\d+)")))
        << fresh[0];
    EXPECT_TRUE(SameBytes(fresh[0], second));
}

// One page of the file overwritten with noise, as a failing sector would.
void ScramblePage(const fs::path& file, int pageNo, unsigned seed) {
    constexpr size_t kPage = 4096;
    // SQLite counts pages from 1, so page 3 is bytes 8192 to 12287.
    Scramble(file, (static_cast<size_t>(pageNo) - 1) * kPage, static_cast<size_t>(pageNo) * kPage, seed);
}

// Recomputes a key's value from its number, in all three types in turn: 3 gives the int 21, 4
// gives twelve times e, 5 gives the float 2.5.
Value SalvageValue(int i) {
    if (i % 3 == 0) return Value{i * 7};
    if (i % 3 == 1) return Value{std::string(8 + i % 20, char('a' + i % 26))};
    return Value{i * 0.5f};
}

TEST_F(SettingsStoreTest, EveryKeyStillReadableInADamagedFileIsCarriedIntoTheFreshOne) {
    // Enough rows for a table of many pages, so that a few bad ones leave most of it readable.
    constexpr int kKeys = 3001;
    struct Case {
        const char* name;
        int badLeaves;  // spread over the table
    };
    for (const Case c : {Case{"one bad page", 1}, Case{"three bad pages far apart", 3}}) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        {
            SettingsStore store(file_);
            for (int i = 0; i < kKeys; ++i) {
                const Value v = SalvageValue(i);
                const std::string key = fmt::format("Key{:04}", i);
                if (const int* n = std::get_if<int>(&v)) store.SetInt(key, *n);
                else if (const float* f = std::get_if<float>(&v)) store.SetFloat(key, *f);
                else store.SetString(key, std::get<std::string>(v));
            }
            ASSERT_TRUE(store.Save());
        }
        std::vector<int> leaves;
        int rowsPerLeaf = 0;
        {
            RawDb raw(file_);
            // dbstat is SQLite's virtual table of page usage, and the SQLite build must have it
            // enabled. It gives the page numbers of the leaves, so the damage hits rows and not
            // the upper levels of the tree.
            for (const auto& row : raw.Rows("SELECT pageno, ncell FROM dbstat WHERE name = 'prefs' AND "
                                            "pagetype = 'leaf' ORDER BY pageno")) {
                leaves.push_back(std::stoi(row[0]));
                // The fullest leaf sets the upper limit for what one bad page can cost.
                rowsPerLeaf = std::max(rowsPerLeaf, std::stoi(row[1]));
            }
        }
        // With more than ten leaves, the pages picked below are different ones and never the
        // first.
        ASSERT_GT(leaves.size(), 10u);
        // Spreads the bad pages evenly: with 40 leaves, one bad page is entry 20 of the list, and
        // three are entries 10, 20 and 30.
        for (int b = 0; b < c.badLeaves; ++b)
            ScramblePage(file_, leaves[(b + 1) * leaves.size() / (c.badLeaves + 1)], 20 + b);
        const std::string damaged = ReadBytes(file_);

        const uint64_t mark = LogSystem::LastSeq();
        size_t carried = 0;
        {
            SettingsStore store(file_);
            carried = store.Keys().size();
            // At worst each bad page costs a full leaf of rows. The upper bound below makes sure
            // that the damage did hit something.
            EXPECT_GE(carried, static_cast<size_t>(kKeys - c.badLeaves * rowsPerLeaf));
            EXPECT_LT(carried, static_cast<size_t>(kKeys));
            for (const auto& key : store.Keys()) {
                ASSERT_EQ(key.rfind("Key", 0), 0u) << key;
                // The type and the value must both be right; a rescued key with a changed value
                // would be worse than a lost one.
                EXPECT_TRUE(Same(*store.Find(key), SalvageValue(std::stoi(key.substr(3))))) << key;
            }
            const auto aside = AsideFiles();
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_TRUE(SameBytes(aside[0], damaged));
            const auto errors = LogSystem::Since(mark, LogLevel::Error);
            EXPECT_EQ(errors.size(), 1u) << Dump(errors);
            // The number in the message must match what was really carried over.
            EXPECT_TRUE(Logged(errors, {aside[0].string(), fmt::format("{} key(s)", carried)})) << Dump(errors);
        }
        // They were written to the fresh file, not only kept in memory.
        SettingsStore reopened(file_);
        EXPECT_EQ(reopened.Keys().size(), carried);
        // The one line is the error about the damage; opening the fresh file afterwards adds
        // nothing.
        EXPECT_TRUE(LogSystem::Since(mark, LogLevel::Warning).size() == 1u);
    }
}

// --- rows this version cannot read ----------------------------------------------------------

TEST_F(SettingsStoreTest, OddRowsAreSkippedWithAWarningAndKeptInTheFile) {
    struct Row {
        const char* key;
        const char* type;   // SQL literals
        const char* value;
    };
    // Each row breaks one rule: a type code not in use, a value stored in another form than its
    // code says, a number outside int or float range, a NULL, or a type that is text.
    // 1099511627776 is 2 to the power of 40, too big for a 32-bit int.
    const Row odd[] = {
        {"FutureBool", "4", "1"},
        {"IntAsText", "1", "'abc'"},
        {"IntTooBig", "1", "1099511627776"},
        {"IntAsReal", "1", "2.5"},
        {"FloatAsText", "2", "'fast'"},
        {"FloatTooBig", "2", "1e300"},
        {"StringAsBlob", "3", "x'00ff'"},
        {"StringNull", "3", "NULL"},
        {"TypeAsText", "'int'", "5"},
    };
    {
        SettingsStore store(file_);
        store.SetInt("Coins", 10);
        store.SetFloat("Volume", 0.5f);
        ASSERT_TRUE(store.Save());
    }
    // typeof and quote show how a value is stored, so text turned into a number, or a blob into
    // text, would not pass unnoticed.
    const std::string rowsSql = "SELECT key, type, typeof(value), quote(value) FROM prefs ORDER BY key";
    std::vector<std::vector<std::string>> before;
    {
        RawDb raw(file_);
        for (const auto& row : odd)
            raw.Exec(fmt::format("INSERT INTO prefs VALUES('{}', {}, {})", row.key, row.type, row.value));
        before = raw.Rows(rowsSql);
    }
    // The second open proves that the save of the first left the odd rows alone, as all of the
    // warnings have to come again.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first open" : "second open");
        const uint64_t mark = LogSystem::LastSeq();
        SettingsStore store(file_);
        // The first open finds the 10 saved above, and the second finds the 11 written at the end
        // of the first pass.
        ExpectContents(store, {{"Coins", 10 + pass}, {"Volume", 0.5f}});
        const auto warnings = LogSystem::Since(mark, LogLevel::Warning);
        EXPECT_EQ(warnings.size(), std::size(odd)) << Dump(warnings);
        for (const auto& row : odd) {
            // A skipped row counts as absent for the game, although it is still in the file.
            EXPECT_FALSE(store.HasKey(row.key));
            EXPECT_TRUE(Logged(warnings, {fmt::format("'{}'", row.key), file_.string()})) << row.key;
        }
        EXPECT_TRUE(LogSystem::Since(mark, LogLevel::Error).empty());
        store.SetInt("Coins", 11);
        ASSERT_TRUE(store.Save());
    }
    RawDb raw(file_);
    auto after = raw.Rows(rowsSql);
    // The store's own change is the single difference allowed; column 3 is the quoted value.
    for (auto& row : before)
        if (row[0] == "Coins") row[3] = "11";
    EXPECT_EQ(after, before);
}

TEST_F(SettingsStoreTest, ExplicitSetsAndDeletesReachRowsThisVersionSkipped) {
    { SettingsStore store(file_); store.SetInt("Coins", 1); ASSERT_TRUE(store.Save()); }
    {
        RawDb raw(file_);
        // 9 is no type code the store knows, so both rows are skipped when it loads.
        raw.Exec("INSERT INTO prefs VALUES('Replaced', 9, 1), ('Deleted', 9, 2)");
    }
    {
        SettingsStore store(file_);
        store.SetString("Replaced", "now a string");
        // The store never loaded this key, yet the deletion must still be carried to the file and
        // not dropped as a key it does not have.
        store.DeleteKey("Deleted");
        ASSERT_TRUE(store.Save());
    }
    {
        RawDb raw(file_);
        EXPECT_EQ(raw.Rows("SELECT key, type, value FROM prefs ORDER BY key"),
                  (std::vector<std::vector<std::string>>{{"Coins", "1", "1"}, {"Replaced", "3", "now a string"}}));
        // Planted for the delete-all that follows, which has to clear rows the store could not
        // read as well.
        raw.Exec("INSERT INTO prefs VALUES('Future', 9, 1)");
    }
    { SettingsStore store(file_); store.DeleteAll(); ASSERT_TRUE(store.Save()); }
    RawDb raw(file_);
    EXPECT_EQ(raw.One("SELECT count(*) FROM prefs"), "0");
}

TEST_F(SettingsStoreTest, FileFromANewerVersionIsStillRead) {
    { SettingsStore store(file_); store.SetInt("Coins", 3); ASSERT_TRUE(store.Save()); }
    { RawDb raw(file_); raw.Exec("PRAGMA user_version = 7"); }
    {
        SettingsStore store(file_);
        ExpectContents(store, {{"Coins", 3}});
        EXPECT_TRUE(Logged(LoggedSinceStart(LogLevel::Warning), {file_.string(), "newer"}))
            << Dump(LoggedSinceStart(LogLevel::Log));
        // Saving to a newer file is allowed, but it must leave the version number at 7: lowering
        // it would mislead the newer program.
        store.SetInt("Coins", 4);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(AsideFiles().empty());
    RawDb raw(file_);
    EXPECT_EQ(raw.One("PRAGMA user_version"), "7");
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'Coins'"), "4");
}

// Tables this version did not make itself, but can read: older tools, newer versions.
TEST_F(SettingsStoreTest, TablesOfOtherLayoutsAreReadAndWhatThisVersionDoesNotKnowIsKept) {
    struct Case {
        const char* name;
        const char* schema;
        const char* rows;     // Coins = 5 and Name = 'Zuri', with whatever else the layout holds
        const char* extra;    // a query for what must survive this version's saves, or ""
    };
    // The layouts differ in ways a careless statement would trip over: more columns than the three
    // known ones, no uniqueness on the key, and another column order, which breaks an INSERT that
    // names no columns.
    const Case cases[] = {
        {"an extra column", "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value, note TEXT) "
                            "WITHOUT ROWID",
         "INSERT INTO prefs VALUES('Coins', 1, 5, 'keep'), ('Name', 3, 'Zuri', 'me')",
         "SELECT group_concat(note, ',') FROM (SELECT note FROM prefs ORDER BY key)"},
        {"a newer version with an extra column",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value, synced INTEGER DEFAULT 0) "
         "WITHOUT ROWID; PRAGMA user_version = 3",
         "INSERT INTO prefs VALUES('Coins', 1, 5, 1), ('Name', 3, 'Zuri', 1)", "PRAGMA user_version"},
        {"no primary key", "CREATE TABLE prefs(key TEXT, type INTEGER, value)",
         "INSERT INTO prefs VALUES('Coins', 1, 5), ('Name', 3, 'Zuri')", ""},
        {"columns in another order", "CREATE TABLE prefs(value, type INTEGER, key TEXT PRIMARY KEY)",
         "INSERT INTO prefs(key, type, value) VALUES('Coins', 1, 5), ('Name', 3, 'Zuri')", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
        std::string extraBefore;
        {
            RawDb raw(file_);
            raw.Exec(c.schema);
            raw.Exec(c.rows);
            if (*c.extra) extraBefore = raw.One(c.extra);
        }
        const uint64_t mark = LogSystem::LastSeq();
        {
            SettingsStore store(file_);
            ASSERT_TRUE(store.IsPersistent());
            // The extra columns accept NULL or have a default, so new rows can be inserted and the
            // store stays writable.
            EXPECT_FALSE(store.IsReadOnly());
            ExpectContents(store, {{"Coins", 5}, {"Name", std::string("Zuri")}});
            store.SetInt("Coins", 6);
            store.SetFloat("Volume", 0.25f);
            ASSERT_TRUE(store.Save());
            // The second save updates a row that was loaded from the file. Without a primary key
            // there is no conflict to replace on, so a plain insert would leave two rows for
            // "Name".
            store.SetString("Name", "Ada");
            ASSERT_TRUE(store.Save());
        }
        EXPECT_TRUE(LogSystem::Since(mark, LogLevel::Error).empty()) << Dump(LogSystem::Since(mark, LogLevel::Error));
        EXPECT_TRUE(AsideFiles().empty());
        SettingsStore reopened(file_);
        ExpectContents(reopened, {{"Coins", 6}, {"Name", std::string("Ada")}, {"Volume", 0.25f}});
        RawDb raw(file_);
        EXPECT_EQ(raw.One("SELECT count(*) FROM prefs"), "3") << "one row per key";
        // The new "Volume" row has a NULL note, which group_concat skips, so the joined text stays
        // "keep,me" when no note was lost.
        if (*c.extra) EXPECT_EQ(raw.One(c.extra), extraBefore);
    }
}

TEST_F(SettingsStoreTest, AColumnThisVersionCannotFillMakesTheSessionReadOnly) {
    {
        RawDb raw(file_);
        // `owner` must not be NULL and has no default, so an insert that does not know the column
        // is bound to fail.
        raw.Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value, owner TEXT NOT NULL) "
                 "WITHOUT ROWID");
        raw.Exec("INSERT INTO prefs VALUES('Coins', 1, 5, 'cloud')");
    }
    const std::string before = ReadBytes(file_);
    SettingsStore store(file_);
    EXPECT_TRUE(store.IsReadOnly());
    // Reading is still possible, so the player's values are there although nothing can be saved.
    ExpectContents(store, {{"Coins", 5}});
    EXPECT_TRUE(Logged(LoggedSinceStart(LogLevel::Error), {"owner", "without saving"}))
        << Dump(LoggedSinceStart(LogLevel::Log));
    store.SetInt("Coins", 9);
    EXPECT_FALSE(store.Save());
    // The change lives on in memory for the session, while the file stays as it was byte for byte.
    EXPECT_EQ(store.GetInt("Coins"), 9);
    EXPECT_TRUE(SameBytes(file_, before));
}

// --- where the file cannot be ---------------------------------------------------------------

TEST_F(SettingsStoreTest, UnusableLocationFallsBackToMemoryAndTouchesNothing) {
    const fs::path blocker = dir_ / "blocker";
    WriteBytes(blocker, "not a folder");
    // A folder with the database's own name, to stand where the file should be.
    const fs::path folder = dir_ / "prefs.db";
    struct Case {
        const char* name;
        fs::path file;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"parent is a file", blocker / "prefs.db", false},
        {"grandparent is a file", blocker / "sub" / "prefs.db", false},
        {"the path is a folder", folder, false},
        {"read-only folder", dir_ / "locked" / "prefs.db", true},
    };
    fs::create_directories(folder);
    WriteBytes(folder / "inside", "untouched");
    fs::create_directories(dir_ / "locked");
    // Read and execute without write: the folder can be entered and listed, but nothing can be
    // created in it.
    fs::permissions(dir_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) continue;  // root writes through permissions
        const uint64_t mark = LogSystem::LastSeq();
        SettingsStore store(c.file);
        EXPECT_FALSE(store.IsPersistent());
        // The path asked for is still reported, although nothing is stored there.
        EXPECT_EQ(store.File(), c.file);
        const auto errors = LogSystem::Since(mark, LogLevel::Error);
        EXPECT_EQ(errors.size(), 1u) << Dump(errors);
        EXPECT_TRUE(Logged(errors, {c.file.string(), "memory only"})) << Dump(errors);

        store.SetInt("Coins", 5);
        EXPECT_EQ(store.GetInt("Coins"), 5);
        const uint64_t saveMark = LogSystem::LastSeq();
        // A store that was meant to be on disk must admit that it cannot save. The test with an
        // empty path shows the opposite case, where Save succeeds.
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(Logged(LogSystem::Since(saveMark, LogLevel::Error), {c.file.string()}));
        EXPECT_EQ(store.GetInt("Coins"), 5);
    }
    EXPECT_EQ(ReadBytes(blocker), "not a folder");
    EXPECT_EQ(ReadBytes(folder / "inside"), "untouched");
    // A location that cannot be used is not a damaged file, so nothing may be moved aside.
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(fs::is_empty(dir_ / "locked"));
}

// Makes a path unwritable even for root (chattr +i), or by permissions for anyone else; false
// where neither works here.
bool MakeUnwritable(const fs::path& p, bool folder) {
    if (::geteuid() != 0) {
        // A folder keeps its execute permission, since without it the file inside could not be
        // opened for reading either.
        fs::permissions(p, folder ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_read);
        return true;
    }
    // Root ignores permission bits, so the immutable flag is used instead. The command fails on
    // file systems without it, or without the right to set it, and its exit status decides the
    // result.
    return std::system(fmt::format("chattr +i '{}' 2>/dev/null", p.string()).c_str()) == 0;
}

void MakeWritable(const fs::path& p) {
    // The flag has to go first, because an immutable file refuses a change of permissions too.
    if (::geteuid() == 0) std::system(fmt::format("chattr -i '{}' 2>/dev/null", p.string()).c_str());
    std::error_code ec;
    fs::permissions(p, fs::perms::owner_all, fs::perm_options::add, ec);
}

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenIsLoadedAndTheSessionRunsWithoutSaving) {
    struct Case {
        const char* name;
        bool folder;  // the folder is unwritable, not the file
    };
    for (const Case c : {Case{"read-only file", false}, Case{"read-only folder", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dir_ / (c.folder ? "folder" : "file");
        const fs::path file = folder / "prefs.db";
        {
            SettingsStore store(file);
            store.SetInt("Coins", 120);
            store.SetString("Players", "Achiles+Zebra");
            ASSERT_TRUE(store.Save());
        }
        const fs::path locked = c.folder ? folder : file;
        // Skips the test where the setup is impossible, since the store would then be writable and
        // the checks meaningless.
        if (!MakeUnwritable(locked, c.folder)) GTEST_SKIP() << "cannot make a file unwritable here";
        const std::string before = ReadBytes(file);
        const uint64_t mark = LogSystem::LastSeq();
        {
            SettingsStore store(file);
            // Persistent and read-only at once: the values do come from a file, but they cannot go
            // back there.
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.IsReadOnly());
            ExpectContents(store, {{"Coins", 120}, {"Players", std::string("Achiles+Zebra")}});
            const auto errors = LogSystem::Since(mark, LogLevel::Error);
            EXPECT_EQ(errors.size(), 1u) << Dump(errors);
            EXPECT_TRUE(Logged(errors, {file.string(), "read-only", "without saving"})) << Dump(errors);
            store.SetInt("Coins", 121);
            EXPECT_FALSE(store.Save());
            // Retrying does not help against a file that stays unwritable, so this must report
            // failure as well.
            EXPECT_FALSE(store.SaveRetrying(3, std::chrono::milliseconds(1)));
            EXPECT_EQ(store.GetInt("Coins"), 121);
        }
        // Undone before the checks, so the files can be compared and TearDown can delete the
        // folder.
        MakeWritable(locked);
        EXPECT_TRUE(SameBytes(file, before));
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // Journal and -wal files count too: the store must leave nothing beside a database it may
        // not write.
        EXPECT_EQ(names, std::vector<std::string>{"prefs.db"}) << "nothing moved aside or left beside it";
    }
}

TEST_F(SettingsStoreTest, EmptyPathIsMemoryOnlyAndSaveSucceeds) {
    SettingsStore store{fs::path{}};
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.File().empty());
    store.SetString("Name", "Wick");
    // With no path, memory is what was asked for, so Save succeeds and logs nothing, unlike the
    // fallback for an unusable location.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.GetString("Name"), "Wick");
    store.DeleteKey("Name");
    EXPECT_FALSE(store.HasKey("Name"));
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(LoggedSinceStart(LogLevel::Warning).empty());
}

TEST_F(SettingsStoreTest, MissingParentFoldersAreCreated) {
    // Three levels are missing, so creating just the last folder would not do.
    const fs::path deep = dir_ / "a" / "b" / "c" / "prefs.db";
    {
        SettingsStore store(deep);
        ASSERT_TRUE(store.IsPersistent());
        store.SetInt("Coins", 9);
        ASSERT_TRUE(store.Save());
    }
    EXPECT_TRUE(fs::is_regular_file(deep));
    SettingsStore store(deep);
    ExpectContents(store, {{"Coins", 9}});
}

// --- failed saves ---------------------------------------------------------------------------

TEST_F(SettingsStoreTest, FailedSaveKeepsEveryChangePendingForTheNextSave) {
    SettingsStore store(file_);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());

    struct Case {
        const char* name;
        std::function<void(SettingsStore&)> change;
        Contents expected;
    };
    // Both cases run on the same store. The second starts from what the first left, so its
    // delete-all has to remove a and c before d is all that remains.
    const Case cases[] = {
        {"set and delete", [](SettingsStore& s) { s.SetInt("a", 10); s.DeleteKey("b"); s.SetString("c", "x"); },
         {{"a", 10}, {"c", std::string("x")}}},
        {"delete all then set", [](SettingsStore& s) { s.DeleteAll(); s.SetFloat("d", 0.25f); }, {{"d", 0.25f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(store);
        {
            // Another writer holds the file's write lock, so this save cannot get in.
            RawDb other(file_);
            // Takes the write lock at once. Readers are not blocked, so it is the write itself
            // that fails.
            other.Exec("BEGIN IMMEDIATE");
            const uint64_t mark = LogSystem::LastSeq();
            EXPECT_FALSE(store.Save());
            EXPECT_TRUE(Logged(LogSystem::Since(mark, LogLevel::Error), {file_.string(), "kept"}))
                << Dump(LogSystem::Since(mark, LogLevel::Log));
            // The failed save must not roll the values in memory back to what is on disk.
            ExpectContents(store, c.expected);
            other.Exec("ROLLBACK");
        }
        // No change is made again before this call, so whatever it writes was kept pending from
        // the failed save.
        EXPECT_TRUE(store.Save());
        SettingsStore reopened(file_);
        ExpectContents(reopened, c.expected);
    }
}

TEST_F(SettingsStoreTest, SaveRetryingWaitsOutAnotherWriter) {
    SettingsStore store(file_);
    store.SetInt("Coins", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("Coins", 2);
    RawDb other(file_);
    other.Exec("BEGIN IMMEDIATE");
    EXPECT_FALSE(store.Save());
    // Two tries 10 ms apart end while the other writer still holds its lock.
    EXPECT_FALSE(store.SaveRetrying(2, std::chrono::milliseconds(10)));
    // Lets go of the lock after 400 ms, well within the twenty tries at 50 ms intervals below. The
    // main thread leaves `other` alone until the join.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.Exec("ROLLBACK");
    });
    EXPECT_TRUE(store.SaveRetrying(20, std::chrono::milliseconds(50)));
    release.join();
    SettingsStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("Coins"), 2);
}

// --- killed mid-save ------------------------------------------------------------------------

size_t PaddingSize(int v) { return static_cast<size_t>(v) * 37 % 9000 + 1; }

// Saves a growing counter forever, reporting each value once its Save() has returned.
[[noreturn]] void SaveUntilKilled(const fs::path& file, int report) {
    // Silences the child's log, which would otherwise mix with the parent's output.
    LogSystem::Configure({.filePath = "", .console = false});
    SettingsStore store(file);
    // Each way out has its own status, so the parent's failure message tells which step went
    // wrong. _exit skips the exit handlers and static destructors the child inherited from the
    // test program.
    if (!store.IsPersistent()) _exit(2);
    // Goes on from the value the last round left in the file, so the counter keeps growing through
    // all the rounds.
    int v = store.GetInt("Counter");
    // The bound keeps the child from running without end should the parent die before killing it.
    for (int i = 0; i < 2'000'000; ++i) {
        ++v;
        store.SetInt("Counter", v);
        store.SetString("Mirror", std::to_string(v));
        // The length follows from the counter, so the parent can check it: 1 gives 38 bytes and
        // 250 gives 251. It ranges from 1 to 9000, so some saves need more than one page.
        store.SetString("Padding", std::string(PaddingSize(v), char('a' + v % 26)));
        // The key is missing after each multiple of three, so a save mixed from two others would
        // show.
        if (v % 3 == 0) store.DeleteKey("Scratch");
        else store.SetInt("Scratch", v);
        if (!store.Save()) _exit(3);
        const int64_t saved = v;
        // Sent after Save has returned, so a number in the pipe is a promise that this value is on
        // disk.
        if (write(report, &saved, sizeof saved) != sizeof saved) _exit(4);
    }
    _exit(0);
}

// False at the end of the stream; the long poll only guards against a hung child.
bool ReadReport(int fd, int64_t& value) {
    pollfd p{fd, POLLIN, 0};
    // Gives up after ten seconds without data, and the caller sees that as the end of the stream.
    if (poll(&p, 1, 10000) <= 0) return false;
    int64_t v = 0;
    size_t got = 0;
    // A pipe may hand over part of the eight bytes, so reading goes on until the number is whole.
    while (got < sizeof v) {
        const ssize_t n = read(fd, reinterpret_cast<char*>(&v) + got, sizeof v - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    // Set for a complete report alone; on failure the caller keeps its previous value.
    value = v;
    return true;
}

TEST_F(SettingsStoreTest, KillAtAnyMomentKeepsEveryValueWhoseSaveReturned) {
    struct Round {
        int afterReports;  // kill once the child has reported this many saves...
        int extraMicros;   // ...and this much later
    };
    // Rounds with no reports kill during the open or the first save.
    const Round rounds[] = {{0, 0},    {0, 400},  {1, 0},  {3, 30},  {10, 0},   {25, 700},
                            {0, 1500}, {60, 0},   {5, 90}, {150, 0}, {40, 2000}, {2, 5}};
    // The counter found in the file after the last round, which is the least the next round may
    // end with.
    int stored = 0;
    int totalReports = 0;
    for (const auto& r : rounds) {
        SCOPED_TRACE(fmt::format("kill after {} reports + {} us, {} stored so far", r.afterReports, r.extraMicros,
                                 stored));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveUntilKilled(file_, fds[1]);
        }
        // The parent's copy of the write end has to be closed, or the read loop after the kill
        // would never see the end of the stream.
        close(fds[1]);
        // If the child is killed before its first report, the value from the round before is still
        // owed.
        int64_t last = stored;
        int reports = 0;
        while (reports < r.afterReports && ReadReport(fds[0], last)) ++reports;
        if (r.extraMicros > 0) usleep(static_cast<useconds_t>(r.extraMicros));
        kill(pid, SIGKILL);
        int status = 0;
        // Once the child is gone its end of the pipe is closed, so the loop below takes the
        // reports still in the pipe and then ends.
        waitpid(pid, &status, 0);
        while (ReadReport(fds[0], last)) ++reports;
        close(fds[0]);
        // Any other ending means that the child left through one of its own error exits, and the
        // round proves nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended on its own: " << status;
        ASSERT_GE(reports, r.afterReports) << "the child stopped reporting";
        totalReports += reports;

        const uint64_t mark = LogSystem::LastSeq();
        SettingsStore store(file_);
        ASSERT_TRUE(store.IsPersistent());
        const int got = store.GetInt("Counter");
        // At most one save may have landed without being reported before the kill.
        EXPECT_GE(got, last);
        EXPECT_LE(got, last + 1);
        // Each save is one transaction: the other keys belong to the same save as the counter.
        if (got > 0) {
            EXPECT_EQ(store.GetString("Mirror"), std::to_string(got));
            EXPECT_EQ(store.GetString("Padding").size(), PaddingSize(got));
            // Follows the child's rule: for a counter of 6 the key is absent, for 7 it is there.
            EXPECT_EQ(store.HasKey("Scratch"), got % 3 != 0);
        }
        // A kill is an ordinary event for the store, so the recovery must pass without a warning.
        EXPECT_TRUE(LogSystem::Since(mark, LogLevel::Warning).empty())
            << Dump(LogSystem::Since(mark, LogLevel::Warning));
        stored = got;
    }
    // Guards against a run in which each child was killed too early to save, which would make the
    // checks above empty.
    EXPECT_GT(totalReports, 0);
    EXPECT_TRUE(AsideFiles().empty());
}

// --- the facade -----------------------------------------------------------------------------

class PrefsTest : public SettingsStoreTest {
protected:
    // The built-in store lasts as long as the process. It is made current first, so that DeleteAll
    // empties it for the next test and does not touch a store on disk.
    void TearDown() override {
        Prefs::Use(nullptr);
        Prefs::DeleteAll();
        SettingsStoreTest::TearDown();
    }
};

TEST_F(PrefsTest, DefaultsToABuiltInMemoryStore) {
    Prefs::Use(nullptr);
    EXPECT_FALSE(Prefs::Current().IsPersistent());
    Prefs::SetInt("Coins", 3);
    EXPECT_EQ(Prefs::GetInt("Coins"), 3);
    // Nothing is on disk to fail, so saving succeeds, and the folder stays empty.
    EXPECT_TRUE(Prefs::Save());
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PrefsTest, ForwardsEveryCallToTheInstalledStore) {
    // Put into the built-in store before another is installed, to show below that the two never
    // mix.
    Prefs::SetInt("BuiltInOnly", 1);
    {
        SettingsStore store(file_);
        Prefs::Use(&store);
        EXPECT_EQ(&Prefs::Current(), &store);
        EXPECT_FALSE(Prefs::HasKey("BuiltInOnly"));
        Prefs::SetInt("Coins", 5);
        Prefs::SetFloat("Volume", 0.5f);
        Prefs::SetString("Name", "Wick");
        Prefs::SetInt("Gone", 1);
        Prefs::DeleteKey("Gone");
        // The defaults differ from the stored values, so a call that was not forwarded would show.
        EXPECT_EQ(Prefs::GetInt("Coins", -1), 5);
        EXPECT_EQ(Prefs::GetFloat("Volume", -1.0f), 0.5f);
        EXPECT_EQ(Prefs::GetString("Name", "none"), "Wick");
        EXPECT_FALSE(Prefs::HasKey("Gone"));
        ASSERT_TRUE(Prefs::Save());
        ExpectContents(store, {{"Coins", 5}, {"Name", std::string("Wick")}, {"Volume", 0.5f}});
        Prefs::Use(nullptr);
        // Going back to the built-in store neither brings the installed store's keys along nor
        // loses its own.
        EXPECT_EQ(Prefs::GetInt("Coins", -1), -1);
        EXPECT_EQ(Prefs::GetInt("BuiltInOnly"), 1);
        Prefs::Use(&store);
        // Never saved, so the keys are gone from the open store but still in the file when it is
        // opened again.
        Prefs::DeleteAll();
        EXPECT_TRUE(store.Keys().empty());
        Prefs::Use(nullptr);
    }
    SettingsStore reopened(file_);
    ExpectContents(reopened, {{"Coins", 5}, {"Name", std::string("Wick")}, {"Volume", 0.5f}});
}

TEST_F(PrefsTest, ADestroyedStoreUninstallsItself) {
    {
        SettingsStore store(file_);
        Prefs::Use(&store);
        ASSERT_TRUE(Prefs::Current().IsPersistent());
    }
    // Nothing uninstalled the store by hand. Had it not done so itself, Current would now refer to
    // a destroyed object.
    EXPECT_FALSE(Prefs::Current().IsPersistent());
    Prefs::SetInt("Coins", 1);
    EXPECT_EQ(Prefs::GetInt("Coins"), 1);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// Saves during play never wait on the disk for a checkpoint; Checkpoint() does it, and nothing
// saved is lost either way.
TEST_F(SettingsStoreTest, SavesOnlyGrowTheLogAndACheckpointEmptiesIt) {
    constexpr int kSaves = 1500;  // past SQLite's own 1000-page checkpoint
    {
        SettingsStore store(file_);
        // Each save changes the value and so adds at least one page to the log, which takes 1500
        // saves past the 1000 pages.
        for (int i = 0; i < kSaves; ++i) {
            store.SetInt("HighScore", i);
            ASSERT_TRUE(store.Save());
        }
        EXPECT_GE(store.WalPages(), 1000) << "a save checkpointed during play";
        ASSERT_TRUE(store.Checkpoint());
        // The log's content has been moved into the database file, and the next save starts it
        // again from the beginning.
        EXPECT_EQ(store.WalPages(), 0);
        store.SetInt("HighScore", kSaves);
        ASSERT_TRUE(store.Save());
        EXPECT_GT(store.WalPages(), 0);
        // A handful of pages for one save; a number above 1000 would mean that the log had gone on
        // growing behind the old entries.
        EXPECT_LT(store.WalPages(), 10);
    }
    SettingsStore reopened(file_);
    EXPECT_EQ(reopened.GetInt("HighScore"), kSaves);
    EXPECT_TRUE(LoggedSinceStart(LogLevel::Error).empty());
}

}  // namespace
}  // namespace tw
