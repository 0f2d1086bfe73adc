#include "platform/base/log.h"

#include <deque>
#include <memory>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace tw {
namespace {

constexpr size_t kRingSize = 4096;

struct State {
    std::shared_ptr<spdlog::logger> logger;
    std::deque<LogLine> ring;
    uint64_t seq = 0;
};

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
        default: return spdlog::level::info;
    }
}

std::shared_ptr<spdlog::logger> MakeLogger(const LogSystem::Options& o) {
    std::vector<spdlog::sink_ptr> sinks;
    if (o.console) {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_st>();
        console->set_level(ToSpd(o.consoleLevel));
        sinks.push_back(console);
    }
    if (!o.filePath.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_st>(o.filePath, false));
        } catch (const spdlog::spdlog_ex& e) {
            fmt::print(stderr, "log: cannot open {}: {}\n", o.filePath, e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>("tumblewick", sinks.begin(), sinks.end());
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::warn);
    return logger;
}

State& S() {
    static State s = [] {
        State st;
        st.logger = MakeLogger({});
        return st;
    }();
    return s;
}

}  // namespace

namespace LogSystem {

void Configure(const Options& options) {
    auto& s = S();
    if (s.logger) s.logger->flush();
    s.logger = MakeLogger(options);
}

void Shutdown() {
    auto& s = S();
    if (s.logger) s.logger->flush();
    s.logger = MakeLogger({});
}

void Write(LogLevel level, std::string_view message) {
    auto& s = S();
    s.ring.push_back(LogLine{++s.seq, level, std::string(message)});
    if (s.ring.size() > kRingSize) s.ring.pop_front();
    if (s.logger) s.logger->log(ToSpd(level), "{}", message);
}

std::vector<LogLine> Recent() { return {S().ring.begin(), S().ring.end()}; }

std::vector<LogLine> Since(uint64_t after, LogLevel minLevel) {
    std::vector<LogLine> out;
    for (const auto& line : S().ring)
        if (line.seq > after && line.level >= minLevel) out.push_back(line);
    return out;
}

uint64_t LastSeq() { return S().seq; }

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        default: return "log";
    }
}

}  // namespace LogSystem

namespace Debug {
void Log(std::string_view m) { LogSystem::Write(LogLevel::Log, m); }
void LogWarning(std::string_view m) { LogSystem::Write(LogLevel::Warning, m); }
void LogError(std::string_view m) { LogSystem::Write(LogLevel::Error, m); }
}  // namespace Debug

}  // namespace tw
