#pragma once
// Reading what is still readable from a damaged settings file, before it is moved aside.
//
// SQLite stops a scan at the first page it cannot read. A table keyed by `key` is therefore
// read in key ranges: forward to the first bad page, backward to the last one, and the stretch
// between is split in halves (by key value) until every good page in it has been reached or
// the probe budget runs out. Only rows SQLite itself can read are passed on, so nothing is
// guessed from stray bytes or from pages the database no longer uses.
#include <cstddef>
#include <filesystem>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace tw::StoreSalvage {

// Calls `take` once for every readable row of the prefs table, with the statement on that row
// (columns: key, type, value). Returns how many rows it passed. Never writes to the database.
size_t ReadableRows(sqlite3* db, const std::function<void(sqlite3_stmt* row)>& take);

// The same for a file (with its -wal), read from a private copy so that the file itself is never
// touched. The copy's header is mended where it claims more pages than the file holds (a file
// cut short), since SQLite reads nothing at all from such a file.
size_t ReadableRowsOfFile(const std::filesystem::path& file, const std::function<void(sqlite3_stmt* row)>& take);

}  // namespace tw::StoreSalvage
