#include "platform/base/log.h"

#include <algorithm>
#include <memory>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace tw {
namespace {

constexpr size_t kRingSize = 4096;
// The ring's text lives in one buffer made at the first line, about what 4096 lines of usual
// length took as separate strings, so writing a line never allocates. When the text runs out
// of room the oldest lines go first, as they do when the line count is reached.
constexpr size_t kTextBytes = kRingSize * 64;
// A line longer than this keeps its start and says how much was cut, so one huge line cannot
// empty the ring.
constexpr size_t kMaxLineBytes = kTextBytes / 8;

struct Slot {
    uint64_t seq = 0;
    uint64_t begin = 0;  // in bytes ever written to the text buffer; begin % kTextBytes is where
    uint32_t length = 0;
    LogLevel level = LogLevel::Log;
};

struct Ring {
    std::vector<char> text = std::vector<char>(kTextBytes);
    std::vector<Slot> slots = std::vector<Slot>(kRingSize);
    size_t first = 0;  // slot of the oldest line
    size_t count = 0;
    uint64_t end = 0;  // bytes ever written, gaps included

    const Slot& At(size_t i) const { return slots[(first + i) % kRingSize]; }
    std::string_view Text(const Slot& s) const { return {text.data() + s.begin % kTextBytes, s.length}; }
    LogLine Line(const Slot& s) const { return LogLine{s.seq, s.level, std::string(Text(s))}; }

    void DropOldest() {
        first = (first + 1) % kRingSize;
        --count;
    }

    // Room for `length` contiguous bytes; returns where they start.
    uint64_t Reserve(size_t length) {
        uint64_t begin = end;
        if (begin % kTextBytes + length > kTextBytes) begin += kTextBytes - begin % kTextBytes;  // wrap
        end = begin + length;
        // Any line starting more than a buffer's length before the new end shares its bytes.
        while (count > 0 && At(0).begin + kTextBytes < end) DropOldest();
        if (count == kRingSize) DropOldest();
        return begin;
    }

    void Add(uint64_t seq, LogLevel level, std::string_view message) {
        char marker[48];
        std::string_view cut;
        if (message.size() > kMaxLineBytes) {
            const size_t kept = kMaxLineBytes - sizeof marker;
            auto r = fmt::format_to_n(marker, sizeof marker, " [... {} more bytes]", message.size() - kept);
            cut = {marker, std::min(r.size, sizeof marker)};
            message = message.substr(0, kept);
        }
        const size_t length = message.size() + cut.size();
        const uint64_t begin = Reserve(length);
        char* out = text.data() + begin % kTextBytes;
        std::copy(message.begin(), message.end(), out);
        std::copy(cut.begin(), cut.end(), out + message.size());
        slots[(first + count) % kRingSize] = Slot{seq, begin, static_cast<uint32_t>(length), level};
        ++count;
    }
};

struct State {
    std::shared_ptr<spdlog::logger> logger;
    Ring ring;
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
    s.ring.Add(++s.seq, level, message);
    if (s.logger) s.logger->log(ToSpd(level), "{}", message);
}

std::vector<LogLine> Recent() { return Since(0); }

std::vector<LogLine> Since(uint64_t after, LogLevel minLevel) {
    const Ring& ring = S().ring;
    std::vector<LogLine> out;
    for (size_t i = 0; i < ring.count; ++i) {
        const Slot& s = ring.At(i);
        if (s.seq > after && s.level >= minLevel) out.push_back(ring.Line(s));
    }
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
