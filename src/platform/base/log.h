#pragma once
// The engine log: three levels (log, warning, error) to the console, a file in the data folder,
// and an in-memory ring that tests and the harness read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace tw {

enum class LogLevel { Log, Warning, Error };

struct LogLine {
    uint64_t seq = 0;  // increases by one per line, from 1
    LogLevel level = LogLevel::Log;
    std::string text;
};

namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
}  // namespace Debug

namespace LogSystem {
struct Options {
    std::string filePath;         // empty: no file
    bool console = true;          // to standard error (standard output belongs to the harness)
    LogLevel consoleLevel = LogLevel::Log;
};
void Configure(const Options& options);
void Shutdown();                  // flushes and closes the file
void Write(LogLevel level, std::string_view message);

// Lines kept in memory (the most recent few thousand, every level).
std::vector<LogLine> Recent();
// Lines with seq greater than `after`, of at least `minLevel`.
std::vector<LogLine> Since(uint64_t after, LogLevel minLevel = LogLevel::Log);
uint64_t LastSeq();
const char* LevelName(LogLevel level);  // "log", "warning", "error"
}  // namespace LogSystem

}  // namespace tw
