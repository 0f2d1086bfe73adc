/*
 * Drives one game process over a pair of pipes and judges each answer it writes back. LineMaker
 * turns random draws into a line, and RunFuzz sends it through GameProcess, waits for one line
 * back and hands that to CheckAnswer. The line number kept by RunFuzz has to match the game's own
 * count, because error answers are checked against it, so both start again whenever the process is
 * replaced. Answers do not influence the maker, so in the same build a seed gives the same
 * sequence of lines however the game behaves.
 */
#include "harness_fuzzer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tw::fuzz {

using json = nlohmann::ordered_json;

namespace {

// Objects and operations of the game scene, and some that are not there.
const std::vector<std::string> kObjects = {"World", "World/Backdrop", "World/Course", "Round", "Round/Players",
                                           "Round/RunCamera", "Round/WhiteFlash", "Round/FpsOverlay", "RunStarter",
                                           "CoroutineTarget", "UI", "UI/Nav", "UI/Nav/Safe/Content/Home", "Nobody",
                                           "Round/Nowhere", ""};
// Picks are made by index, so adding, removing or reordering entries in these lists changes the
// lines that an existing seed produces.
const std::vector<std::string> kMethods = {"Play", "PlayAt", "SetTrigger", "SetBool", "SetFloat", "SetInteger",
                                           "Rebind", "KillBothPlayers", "ResetPlayers", "SetSkin", "SetScore",
                                           "UpdateScore", "SaveScore", "SetGravityMod", "SetTimeScale", "score",
                                           "Reset", "SetMyTurn", "Press", "SwitchPlatforms", "EnableBackdrop",
                                           "ResetBackdrop", "Emit", "Stop", "Clear", "NoSuchOperation", ""};
const std::vector<std::string> kKeys = {"Coins", "HighScore", "CurrentLanguage", "FuzzInt", "FuzzText", "x"};
const std::vector<std::string> kEvents = {"pause", "resume", "focus_lost", "focus_gained", "explode"};
// Drawn only by the default case of Valid, which sends most of these names without arguments. The
// empty name and the upper-case WAIT probe how a command name is matched.
const std::vector<std::string> kCommands = {"wait", "press", "release", "tap", "hold", "back", "state", "find",
                                            "invoke", "prefs", "log", "clock", "app", "screenshot", "audio",
                                            "autoplay", "buttons", "click", "field", "ad", "quit", "fly", "", "WAIT"};
// Numbers that do not fit what they are given to; none of them is a long wait.
const std::vector<std::string> kHugeNumbers = {
    "1e400", "-1e400", "1e-400", "18446744073709551616", "18446744073709551615", "9223372036854775808",
    "-9223372036854775809", "2147483648", "-2147483649", "1e308", "-1.7976931348623157e308", "4e38", "216001",
    "3601", "-1", "-0", "1e999999999", "0.0000000000000000000000001", "123456789012345678901234567890"};
// These have to enter the line through kRaw: Mutated dumps its JSON with the replace handler,
// which would turn such bytes into valid text first.
const std::vector<std::string> kBadUtf8 = {"\xff", "\xc3", "\xc3\x28", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                           "\xc0\xaf", "\xe2\x82", "\xf0\x9f\x98", "\x80", "\xfe\xfe"};
const std::vector<std::string> kEscapes = {"\\ud800", "\\udfff", "\\u0000", "\\uZZZZ", "\\x41", "\\", "\\u00"};

// Lets a line carry text the JSON library would not write itself.
// {"cmd":"wait","frames":"@@RAW@@"} becomes {"cmd":"wait","frames":1e400} once the quoted
// placeholder is swapped out.
constexpr const char* kRaw = "@@RAW@@";  // a value replaced by raw text after writing the JSON

// Replaces the first match only, which is enough because Mutated puts the placeholder in a single
// field; text without a match comes back unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    if (auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Draws one of twenty kinds, the last falling to the default case. The result is well-formed JSON
// with at least a "cmd" field, which Mutated relies on, but its objects, methods and events may
// not exist, so an error can be a proper answer.
std::string LineMaker::Valid() {
    json c;
    const int kind = Pick(20);
    switch (kind) {
        case 0: c = {{"cmd", "wait"}, {"frames", Pick(20)}}; break;
        case 1: c = {{"cmd", "wait"}, {"seconds", Uniform(0.0, 0.3)}}; break;
        case 2: c = {{"cmd", "press"}, {"x", Uniform(0, 539)}, {"y", Uniform(0, 959)}}; break;
        case 3: c = {{"cmd", "release"}}; break;
        case 4: c = {{"cmd", "tap"}}; break;
        case 5: c = {{"cmd", "hold"}, {"seconds", Uniform(0.0, 0.4)}}; break;
        case 6: c = {{"cmd", "back"}}; break;
        case 7: c = {{"cmd", "state"}}; break;
        case 8: c = {{"cmd", "find"}, {"object", Any(kObjects)}}; break;
        case 9: {
            // Zero to two arguments, each an integer, a fraction, a text or a boolean, with no
            // regard to what the chosen method takes.
            json args = json::array();
            for (int i = Pick(3); i > 0; --i) {
                switch (Pick(4)) {
                    case 0: args.push_back(Pick(10)); break;
                    case 1: args.push_back(Uniform(-2, 2)); break;
                    case 2: args.push_back(Any(kMethods)); break;
                    default: args.push_back(Pick(2) == 0); break;
                }
            }
            c = {{"cmd", "invoke"}, {"object", Any(kObjects)}, {"method", Any(kMethods)}, {"args", args}};
            break;
        }
        case 10: c = {{"cmd", "prefs"}, {"get", Any(kKeys)}}; break;
        case 11: c = {{"cmd", "prefs"}, {"set", Any(kKeys)}, {"int", Pick(1000) - 500}}; break;
        case 12: c = {{"cmd", "prefs"}, {"set", Any(kKeys)}, {"float", Uniform(-1e6, 1e6)}}; break;
        // The text holds multi-byte characters in valid UTF-8; invalid bytes here would make the
        // plain dump at the end of this method throw.
        case 13: c = {{"cmd", "prefs"}, {"set", Any(kKeys)}, {"string", "Zuri \xe3\x81\x82 \xd8\xb9"}}; break;
        case 14: c = {{"cmd", "prefs"}, {"delete", Any(kKeys)}}; break;
        case 15: c = {{"cmd", "log"}}; break;
        case 16: c = {{"cmd", "clock"}, {"advance_hours", Uniform(0, 48)}}; break;
        case 17: c = {{"cmd", "app"}, {"event", Any(kEvents)}}; break;
        case 18: {
            // Relative names only: the game runs in the work folder.
            const std::vector<std::string> paths = {"shot.png", "shot.jpg", "shot", "nofolder/shot.png", "SHOT.PNG"};
            c = {{"cmd", "screenshot"}};
            // One screenshot in three has no path, which tries the command without that field.
            if (Pick(3)) c["path"] = Any(paths);
            break;
        }
        default: {
            const std::string cmd = Any(kCommands);
            c = {{"cmd", cmd}};
            if (cmd == "autoplay") c["on"] = Pick(2) == 0;
            if (cmd == "click") c["object"] = Any(kObjects);
            if (cmd == "field") c["key"] = Any(std::vector<std::string>{"HighScore", "Score", "Coins", "Nope"});
            if (cmd == "ad") {
                if (Pick(2)) c["show"] = Any(std::vector<std::string>{"Claim", "Coins", "", "default"});
                else c["claim"] = Pick(200);
            }
            // Three of four quits become "state". With 24 command names and one kind in twenty
            // reaching this case, a quit comes out about once in 20 * 24 * 4 = 1920 valid lines.
            if (cmd == "quit" && Pick(4)) c["cmd"] = "state";  // quits stay rare: each restarts the game
            break;
        }
    }
    return c.dump();
}

// Starts from a valid command, picks one of its fields and applies one kind of harm to the parsed
// JSON. What JSON values cannot express is kept in raw and put in after the dump.
std::string LineMaker::Mutated() {
    json c = json::parse(Valid());
    std::vector<std::string> keys;
    for (auto it = c.begin(); it != c.end(); ++it) keys.push_back(it.key());
    // The pick may fall on "cmd" itself, so the command name is mutated as well as its arguments.
    // The list is not empty, as Any requires, because Valid always writes "cmd".
    const std::string key = Any(keys);
    std::string raw;
    switch (Pick(9)) {
        case 0: {  // a value of another type
            const std::vector<json> values = {nullptr, true, 12, -3.5, "text", json::array(), json::object(),
                                              json::array({1, "a"}), json{{"a", 1}}};
            c[key] = Any(values);
            break;
        }
        case 1:  // a number that does not fit
            c[key] = kRaw;
            raw = Any(kHugeNumbers);
            break;
        case 2: {  // invalid UTF-8 in a text, raw or as a bad escape
            // One time in four the bad text goes under an extra key with a non-ASCII name, leaving
            // the command's own fields intact.
            c[Pick(4) == 0 ? "k\xc3\xa9y" : key] = kRaw;
            std::string inside = Pick(2) ? Any(kBadUtf8) : Any(kEscapes);
            raw = "\"" + std::string(Pick(2) ? "x" : "") + inside + "\"";
            break;
        }
        case 3:  // a field missing
            c.erase(key);
            break;
        case 4: {  // a field that goes with another, or the same key twice
            const std::vector<std::pair<std::string, json>> extra = {
                {"frames", 2}, {"seconds", 0.1}, {"get", "Coins"}, {"set", "Coins"}, {"delete", "Coins"},
                {"int", 1}, {"float", 1.5}, {"string", "s"}, {"x", 5}, {"y", 5}, {"event", "pause"}};
            const auto& [k, v] = Any(extra);
            if (Pick(3) == 0) {
                std::string text = c.dump();
                // A JSON object value cannot hold a key twice, so the second copy is written into
                // the text just before the closing brace: {"cmd":"log"} can become
                // {"cmd":"log","cmd":2}.
                text.insert(text.size() - 1, ",\"" + key + "\":" + json(v).dump());
                return text;
            }
            // Adds the field, or overwrites it when the command already has one of that name.
            c[k] = v;
            break;
        }
        case 5: {  // deep nesting
            // Depth 2 gives [[1]] or {"a":{"a":1}}. The text is built by hand in two loops, so its
            // brackets balance and only the depth is unusual.
            const int depth = std::uniform_int_distribution<int>(2, 3000)(rng_);
            const bool arrays = Pick(2);
            raw.clear();
            for (int i = 0; i < depth; ++i) raw += arrays ? "[" : "{\"a\":";
            raw += "1";
            for (int i = 0; i < depth; ++i) raw += arrays ? "]" : "}";
            c[Pick(2) ? key : "args"] = kRaw;
            break;
        }
        case 6: {  // a long text
            // One in ten is between 512 KiB and 1 MiB plus 4096 bytes, far more than a single read
            // or pipe write usually carries; the others stay at or below 20000 bytes.
            const size_t length = Pick(10) == 0 ? std::uniform_int_distribution<size_t>(1 << 19, (1 << 20) + 4096)(rng_)
                                                : std::uniform_int_distribution<size_t>(100, 20000)(rng_);
            c[key] = std::string(length, static_cast<char>('a' + Pick(26)));
            break;
        }
        case 7:  // the command not an object at all
            return Any(std::vector<std::string>{"[1,2]", "42", "\"state\"", "null", "{}", "{\"cmd\":null}", ""});
        default: {  // the whole command nested or extended
            // Keeps the command name at the top but moves its arguments, with a second "cmd", one
            // level down into "inner".
            json outer = {{"cmd", c.value("cmd", json("state"))}, {"inner", c}};
            c = outer;
            break;
        }
    }
    // The placeholder is swapped after the dump, so the replace handler does not touch the raw
    // bytes. Cases that leave raw empty skip the swap.
    std::string text = c.dump(-1, ' ', false, json::error_handler_t::replace);
    if (!raw.empty()) text = Replace(text, std::string("\"") + kRaw + "\"", raw);
    return text;
}

std::string LineMaker::Damaged(std::string line) {
    // An empty line has no position to pick: Pick(0) would ask for a range from 0 to -1, which the
    // distribution does not allow.
    if (line.empty()) return line;
    const size_t at = static_cast<size_t>(Pick(static_cast<int>(line.size())));
    switch (Pick(6)) {
        case 0: line.resize(at); break;
        case 1: line.erase(at, 1); break;
        case 2: {
            char c = static_cast<char>(Pick(256));
            if (c == '\n' || c == '/' || c == '\\') c = '\xff';  // no new lines, no paths outside the work folder
            line.insert(at, 1, c);
            break;
        }
        case 3: std::swap(line[at], line[static_cast<size_t>(Pick(static_cast<int>(line.size())))]); break;
        // Repeats up to 39 bytes in place, fewer near the end of the line: "abcdef" at 2 with a
        // count of 3 becomes "abcdecdef".
        case 4: line.insert(at, line.substr(at, static_cast<size_t>(Pick(40)))); break;
        default: line = std::string(static_cast<size_t>(Pick(4)), Pick(2) ? ' ' : '\t'); break;
    }
    return line;
}

std::string LineMaker::Next() {
    const int roll = Pick(100);
    // A quarter valid, 60 in 100 mutated, and 15 in 100 damaged at byte level on top of either.
    std::string line = roll < 25 ? Valid() : roll < 85 ? Mutated() : Damaged(Pick(2) ? Valid() : Mutated());
    // A newline inside would be read as two lines, giving two answers and putting the line count
    // out of step.
    for (char& c : line)
        if (c == '\n') c = ' ';
    return line;
}

std::string Printable(const std::string& bytes, size_t max) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 0x80 up give a shift result from 8 to 15 and not a negative
    // index into kHex.
    for (unsigned char c : bytes) {
        // The limit counts output, where an escaped byte takes four characters, and is tested
        // before each byte, so an escape begun at 239 of 240 still ends whole at 243.
        if (out.size() >= max) {
            out += "... (" + std::to_string(bytes.size()) + " bytes)";
            break;
        }
        // The backslash is escaped too, so a \x in the output always stands for an escaped byte
        // and not for text from the line.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string FuzzReport::Summary() const {
    std::ostringstream s;
    s << sent << " lines sent, " << answered << " answered (" << errors << " errors), " << crashes << " crashes, "
      << hangs << " hangs, " << badAnswers << " bad answers, " << restarts << " restarts";
    for (const std::string& f : failures) s << "\n  " << f;
    return s.str();
}

namespace {

using Clock = std::chrono::steady_clock;

// The game under test, reading lines on its standard input.
class GameProcess {
public:
    // True means only that the fork worked. If the program cannot be run, the child ends with
    // status 127, which RunFuzz later reports as a game that ended without answering.
    bool Start(const FuzzOptions& o, std::string& why) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            why = std::string("pipe: ") + std::strerror(errno);
            return false;
        }
        const std::string data = (o.workDir / "data").string(), err = (o.workDir / "stderr.txt").string();
        pid_ = fork();
        if (pid_ < 0) {
            why = std::string("fork: ") + std::strerror(errno);
            return false;
        }
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            // Appending keeps the error output of earlier processes when the game is restarted
            // during the run.
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (e >= 0) dup2(e, 2);
            // A child that kept in[1] would hold its own input open and not see it end. The test
            // for fd > 2 spares the three standard streams and skips a failed open.
            for (int fd : {in[0], in[1], out[0], out[1], e}) if (fd > 2) close(fd);
            if (chdir(o.workDir.c_str()) != 0) _exit(126);
            const std::string bin = o.binary.string();
            execl(bin.c_str(), bin.c_str(), "--headless", "--seed", "1", "--data-dir", data.c_str(), "--scene",
                  o.scene.c_str(), "--script", "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The parent must drop the child's ends: with out[1] open here, reading would not report
        // the end of output when the game dies, and with in[0] open a write to a dead game would
        // not fail.
        close(in[0]);
        close(out[1]);
        toGame_ = in[1];
        fromGame_ = out[0];
        // Only the parent's ends become non-blocking, so Send and ReadLine can keep to a deadline;
        // the game's own ends still block as usual.
        fcntl(toGame_, F_SETFL, O_NONBLOCK);
        fcntl(fromGame_, F_SETFL, O_NONBLOCK);
        // Drops output left over from a previous process, which would otherwise be taken for the
        // new game's first answer.
        pending_.clear();
        return true;
    }

    // Writes the line and a newline; false when the game stopped reading or the time ran out.
    bool Send(const std::string& line, Clock::time_point deadline) {
        std::string text = line + "\n";
        size_t done = 0;
        while (done < text.size()) {
            ssize_t n = write(toGame_, text.data() + done, text.size() - done);
            // A pipe may accept just part of a long line, so done tracks how far the text has
            // gone.
            if (n > 0) {
                done += static_cast<size_t>(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
            if (!Wait(toGame_, POLLOUT, deadline)) return false;
        }
        return true;
    }

    enum class Read { Line, Closed, TimedOut };
    // Looks in the buffer first, then reads, and consults the deadline only when the pipe is
    // empty. Output that has already arrived is therefore found even when the deadline has passed.
    Read ReadLine(std::string& line, Clock::time_point deadline) {
        for (;;) {
            if (auto nl = pending_.find('\n'); nl != std::string::npos) {
                line = pending_.substr(0, nl);
                pending_.erase(0, nl + 1);
                return Read::Line;
            }
            char buf[65536];
            ssize_t n = read(fromGame_, buf, sizeof buf);
            if (n > 0) {
                pending_.append(buf, static_cast<size_t>(n));
                continue;
            }
            if (n == 0) return Read::Closed;
            if (errno != EAGAIN && errno != EINTR) return Read::Closed;
            if (!Wait(fromGame_, POLLIN, deadline)) return Read::TimedOut;
        }
    }
    // Does not wait for late output: the deadline is the present moment, so ReadLine takes just
    // what is in the pipe. Meant for use right after an answer was read, when anything left is
    // surplus.
    bool HasMore() {
        std::string ignored;
        return !pending_.empty() || ReadLine(ignored, Clock::now()) == Read::Line;
    }

    // Closes the input and collects the exit; kills the game after `grace`.
    int Stop(double grace, bool& killed) {
        killed = false;
        // End of input is the signal to leave; a game that has already quit is simply collected by
        // the loop below.
        if (toGame_ >= 0) close(toGame_);
        toGame_ = -1;
        int status = 0;
        const Clock::time_point deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(grace));
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid_, SIGKILL);
                // Waits for the killed process so that no zombie stays behind and status holds its
                // real end.
                waitpid(pid_, &status, 0);
                killed = true;
                break;
            }
            usleep(2000);
        }
        if (fromGame_ >= 0) close(fromGame_);
        fromGame_ = -1;
        // Marks the process as collected, so running() turns false and the destructor does not
        // stop it again.
        pid_ = -1;
        return status;
    }
    bool running() const { return pid_ > 0; }
    ~GameProcess() {
        if (pid_ > 0) {
            bool killed = false;
            Stop(0.0, killed);
        }
    }

private:
    static bool Wait(int fd, short events, Clock::time_point deadline) {
        // Whole milliseconds, rounded down: with 0.4 ms left this is 0 and the wait counts as
        // expired.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        int r = poll(&p, 1, static_cast<int>(left));
        // Also true when the other end hung up; the caller's next read or write then finds that
        // out.
        return r > 0;
    }

    pid_t pid_ = -1;
    int toGame_ = -1, fromGame_ = -1;
    std::string pending_;
};

std::string DescribeExit(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    return "stopped";
}

// What is wrong with an answer to line `number`, or nothing.
std::string CheckAnswer(const std::string& text, int number, bool& isError) {
    json a;
    try {
        a = json::parse(text);
    } catch (const std::exception& e) {
        return std::string("the answer is not JSON: ") + e.what();
    }
    // The order matters: the value is looked up only once it is known to be an object that has the
    // key.
    if (!a.is_object() || !a.contains("ok") || !a["ok"].is_boolean()) return "the answer has no \"ok\"";
    isError = !a["ok"].get<bool>();
    if (!isError) return {};
    if (!a.contains("error") || !a["error"].is_string()) return "an error answer has no \"error\" text";
    const std::string prefix = "line " + std::to_string(number) + ": ";
    if (a["error"].get<std::string>().rfind(prefix, 0) != 0) return "the error does not start with \"" + prefix + "\"";
    return {};
}

}  // namespace

FuzzReport RunFuzz(const FuzzOptions& o) {
    // Without this, writing to a dead game would kill the fuzzer instead of making Send return
    // false. The setting covers the whole process and outlasts this call.
    signal(SIGPIPE, SIG_IGN);
    FuzzReport report;
    LineMaker maker(o.seed);
    GameProcess game;
    const Clock::time_point end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    int number = 0;  // lines this process has read
    std::vector<std::string> recent;  // the lines since the game started, for the report
    auto fail = [&](int& counter, const std::string& what) {
        ++counter;
        std::string context;
        // Shows the last three lines at most: with 50 kept it starts at index 47, with two at 0.
        for (size_t i = recent.size() > 3 ? recent.size() - 3 : 0; i < recent.size(); ++i)
            context += "\n      " + Printable(recent[i]);
        report.failures.push_back(what + " after:" + context);
    };
    auto restart = [&]() -> bool {
        std::string why;
        if (!game.Start(o, why)) {
            report.failures.push_back("cannot start the game: " + why);
            return false;
        }
        number = 0;
        recent.clear();
        return true;
    };
    if (!restart()) return report;
    // Time is checked between lines, so the run can pass `end` by as long as the current line
    // takes.
    while (report.sent < o.lines && Clock::now() < end) {
        const std::string line = maker.Next();
        ++number;
        ++report.sent;
        recent.push_back(line);
        if (recent.size() > 50) recent.erase(recent.begin());
        // One deadline covers both sending the line and waiting for its answer.
        const Clock::time_point deadline =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.lineTimeout));
        std::string answer;
        // A failed Send counts as Closed, whether the game died or merely stopped reading; Stop
        // tells them apart by whether it had to kill.
        GameProcess::Read got = game.Send(line, deadline) ? game.ReadLine(answer, deadline) : GameProcess::Read::Closed;
        if (got == GameProcess::Read::Line) {
            ++report.answered;
            bool isError = false;
            if (std::string wrong = CheckAnswer(answer, number, isError); !wrong.empty())
                fail(report.badAnswers, wrong + ": " + Printable(answer));
            if (isError) ++report.errors;
            // Parsing without exceptions, since many lines are broken on purpose; those yield a
            // discarded value, which is not an object and so not a quit.
            const json sent = json::parse(line, nullptr, false);
            const bool quit = !isError && sent.is_object() && sent.contains("cmd") && sent["cmd"] == "quit";
            if (!quit && game.HasMore()) fail(report.badAnswers, "more than one answer");
            if (!quit) continue;
            bool killed = false;
            const int status = game.Stop(o.lineTimeout, killed);
            if (killed) fail(report.hangs, "the game did not exit after quit");
            else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fail(report.crashes, "quit ended with " + DescribeExit(status));
        } else {
            bool killed = false;
            // A game that timed out has used up its time and gets no grace. One that closed its
            // output gets time to exit, so that its real status can be reported.
            const int status = game.Stop(got == GameProcess::Read::TimedOut ? 0.0 : o.lineTimeout, killed);
            if (got == GameProcess::Read::TimedOut || killed)
                fail(report.hangs, "no answer within " + std::to_string(o.lineTimeout) + " s");
            else
                fail(report.crashes, "the game ended (" + DescribeExit(status) + ") without answering");
        }
        // Reached after a quit, a crash or a hang, when Stop has already collected the old
        // process.
        ++report.restarts;
        if (!restart()) break;
    }
    // The game still running after the last line must also exit with status 0 once its input
    // closes.
    if (game.running()) {
        bool killed = false;
        const int status = game.Stop(o.lineTimeout, killed);
        if (killed) fail(report.hangs, "the game did not exit when its input ended");
        else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fail(report.crashes, "the end of input ended with " + DescribeExit(status));
    }
    return report;
}

}  // namespace tw::fuzz
