/*
 * Recovers rows from a damaged SQLite prefs table and hands each one to a callback while its
 * statement still stands on that row. ReadableRowsOfFile copies the file to a temporary folder,
 * lowers an overstated page count in the copy, opens it and passes the handle to ReadableRows.
 * That function works through a queue of key ranges when key leads the primary key, and otherwise
 * scans by rowid from one end and, if that fails, from the other. Both routes share one Reader,
 * which caches statements and remembers what it has passed on; it must be destroyed before the
 * database is closed.
 */
#include "platform/store/store_salvage.h"

#include <sqlite3.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tw::StoreSalvage {
namespace {

// Each probe is one seek; a bad page costs a few hundred of them, a whole-file wreck a few
// thousand, and either takes milliseconds.
constexpr int kProbeBudget = 4096;

// A default Range starts at the empty key, inclusive, and has no upper end, so it covers every
// text key.
struct Range {
    std::string lo;
    bool loInclusive = true;
    std::optional<std::string> hi;  // exclusive; none: to the end
};

// The byte string halfway between a and b (a < b), reading both as base-256 fractions.
std::string Midpoint(const std::string& a, const std::string& b) {
    // The extra byte holds the half left over when the inputs are neighbours: "a" (0x61) and "b"
    // (0x62) sum to 0xC3, giving 0x61 with remainder 1, then 256 / 2 = 0x80, so the result is "a"
    // followed by 0x80.
    const size_t n = std::max(a.size(), b.size()) + 1;
    std::vector<int> sum(n, 0);
    int carry = 0;
    for (size_t i = n; i-- > 0;) {
        const int v = (i < a.size() ? static_cast<unsigned char>(a[i]) : 0) +
                      (i < b.size() ? static_cast<unsigned char>(b[i]) : 0) + carry;
        sum[i] = v & 0xff;
        carry = v >> 8;
    }
    std::string out(n, '\0');
    // The carry out of the top byte is the first remainder of the long division: 0x90 + 0xA0
    // leaves 0x30 with carry 1, and (256 + 0x30) / 2 = 0x98.
    int rest = carry;
    for (size_t i = 0; i < n; ++i) {
        const int v = rest * 256 + sum[i];
        out[i] = static_cast<char>(v / 2);
        rest = v % 2;
    }
    while (out.size() > a.size() + 1 && out.back() == '\0') out.pop_back();
    return out;
}

class Reader {
public:
    Reader(sqlite3* db, const std::function<void(sqlite3_stmt*)>& take) : db_(db), take_(take) {}
    // Finalizing here matters to ReadableRowsOfFile: sqlite3_close refuses to close a handle that
    // still has statements.
    ~Reader() {
        for (auto& [sql, s] : statements_) sqlite3_finalize(s);
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    size_t passed() const { return seen_.size(); }

    // Reads the range in one direction until its end (true) or a page that cannot be read
    // (false); `last` is the last key read, if any.
    bool Scan(const Range& r, bool ascending, std::optional<std::string>& last) {
        std::string sql = "SELECT key, type, value FROM prefs WHERE key ";
        sql += r.loInclusive ? ">= ?1" : "> ?1";
        if (r.hi) sql += " AND key < ?2";
        sql += ascending ? " ORDER BY key ASC" : " ORDER BY key DESC";
        sqlite3_stmt* s = Statement(sql);
        if (!s) return false;
        sqlite3_bind_text64(s, 1, r.lo.data(), r.lo.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        if (r.hi) sqlite3_bind_text64(s, 2, r.hi->data(), r.hi->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            std::string key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
            // Recorded even for a key already passed on, so the caller's next range still starts
            // beyond it.
            last = key;
            if (seen_.insert(key).second) take_(s);
        }
        // The statement stays cached, and it must be reset before new bounds can be bound to it.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

    // A table without the key as its primary key: its storage order, from both ends.
    void ScanByRowid() {
        // The backward scan stops short of the last rowid read forward, so the two do not overlap.
        // Nothing is split here: rows between the first and the last unreadable page are not
        // reached.
        std::optional<int64_t> lastForward;
        if (ScanRowids("SELECT key, type, value, rowid FROM prefs ORDER BY rowid ASC", lastForward)) return;
        std::optional<int64_t> lastBackward;
        ScanRowids(lastForward ? "SELECT key, type, value, rowid FROM prefs WHERE rowid > ?1 ORDER BY rowid DESC"
                               : "SELECT key, type, value, rowid FROM prefs ORDER BY rowid DESC",
                   lastBackward, lastForward);
    }

private:
    sqlite3_stmt* Statement(const std::string& sql) {
        auto it = statements_.find(sql);
        if (it != statements_.end()) return it->second;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            s = nullptr;
        }
        // A failed prepare is cached as null too, so the same text is not compiled again. Range
        // scans differ only in bounds and direction, which makes at most eight texts.
        statements_[sql] = s;
        return s;
    }

    bool ScanRowids(const char* sql, std::optional<int64_t>& last, std::optional<int64_t> after = std::nullopt) {
        sqlite3_stmt* s = Statement(sql);
        if (!s) return false;
        if (after) sqlite3_bind_int64(s, 1, *after);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            last = sqlite3_column_int64(s, 3);
            take_(s);
            seen_.insert("#" + std::to_string(*last));
        }
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    }

    sqlite3* db_;
    const std::function<void(sqlite3_stmt*)>& take_;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::set<std::string> seen_;
};

// Column 5 of table_info is the 1-based position in the primary key, 0 for other columns. Key
// ranges need key to come first there, since only then can SQLite seek to a bound instead of
// walking the table from its start.
bool KeyIsPrimary(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    bool primary = false;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            if (name && std::string(name) == "key" && sqlite3_column_int(s, 5) == 1) primary = true;
        }
    }
    sqlite3_finalize(s);
    return primary;
}

namespace fs = std::filesystem;

// Lowers the header's page count (bytes 28..31, big-endian) to the pages the file really has.
void MendPageCount(const fs::path& copy) {
    std::fstream f(copy, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char header[100];
    if (!f.read(reinterpret_cast<char*>(header), sizeof header)) return;
    // Sixteen bytes are compared, so the literal's terminating zero counts as part of the
    // signature.
    if (std::memcmp(header, "SQLite format 3", 16) != 0) return;
    uint32_t pageSize = (uint32_t{header[16]} << 8) | header[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return;
    std::error_code ec;
    const uintmax_t bytes = fs::file_size(copy, ec);
    if (ec) return;
    // A partial last page is dropped: 10000 bytes at 4096 per page count as 2, so a header
    // claiming 5 is rewritten to 2.
    const uint32_t pages = static_cast<uint32_t>(bytes / pageSize);
    const uint32_t claimed = (uint32_t{header[28]} << 24) | (uint32_t{header[29]} << 16) |
                             (uint32_t{header[30]} << 8) | header[31];
    if (claimed <= pages || pages == 0) return;
    const unsigned char fixed[4] = {static_cast<unsigned char>(pages >> 24), static_cast<unsigned char>(pages >> 16),
                                    static_cast<unsigned char>(pages >> 8), static_cast<unsigned char>(pages)};
    // The seek is also what lets the stream switch from reading to writing.
    f.seekp(28);
    f.write(reinterpret_cast<const char*>(fixed), sizeof fixed);
}

}  // namespace

// Returns 0 both when no row is readable and when the folder, the copy or the open fails.
size_t ReadableRowsOfFile(const fs::path& file, const std::function<void(sqlite3_stmt* row)>& take) {
    std::string folder = (fs::temp_directory_path() / "tw-salvage-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 0;
    const fs::path copy = fs::path(folder) / "copy.db";
    std::error_code ec;
    size_t rows = 0;
    fs::copy_file(file, copy, ec);
    if (!ec) {
        // SQLite finds a log by its name, so it must sit beside the copy as "copy.db-wal".
        fs::copy_file(file.string() + "-wal", copy.string() + "-wal", ec);  // absent is fine
        MendPageCount(copy);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            rows = ReadableRows(db, take);
        // A failed open can still leave a handle to release, and closing null does nothing.
        sqlite3_close(db);
    }
    fs::remove_all(folder, ec);
    return rows;
}

size_t ReadableRows(sqlite3* db, const std::function<void(sqlite3_stmt* row)>& take) {
    Reader reader(db, take);
    if (!KeyIsPrimary(db)) {
        reader.ScanByRowid();
        return reader.passed();
    }
    // Ranges still to read, widest first, so the budget goes to the big gaps before the small.
    std::deque<Range> todo{Range{}};
    int probes = 0;
    // One turn can spend two probes, so the count may end one above the budget.
    while (!todo.empty() && probes < kProbeBudget) {
        Range r = std::move(todo.front());
        todo.pop_front();
        std::optional<std::string> last;
        ++probes;
        if (reader.Scan(r, true, last)) continue;
        Range rest = r;
        if (last) {
            rest.lo = *last;
            rest.loInclusive = false;
        }
        std::optional<std::string> first;
        ++probes;
        if (reader.Scan(rest, false, first)) continue;
        // The unreadable stretch lies between the last key read forward and the first read backward.
        Range gap = rest;
        // If forward reading stopped after "f" and backward after "p", the gap excludes both and
        // its midpoint is "k" plus a zero byte. The halves meet there: the lower excludes that
        // key, the upper includes it.
        if (first) gap.hi = *first;
        // An open range has no upper key to halve towards, so a run of 0xff bytes longer than
        // gap.lo stands in, which sorts above it.
        const std::string top = gap.hi ? *gap.hi : std::string(std::max<size_t>(gap.lo.size(), 16) + 1, '\xff');
        std::string mid = Midpoint(gap.lo, top);
        // Fails when the bounds differ only by trailing zero bytes, such as "a" and "a" plus one
        // zero, where no midpoint lies strictly between.
        if (!(gap.lo < mid && mid < top)) continue;
        todo.push_back(Range{gap.lo, gap.loInclusive, mid});
        todo.push_back(Range{std::move(mid), true, gap.hi});
    }
    return reader.passed();
}

}  // namespace tw::StoreSalvage
