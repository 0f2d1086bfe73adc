/*
 * Turns scripted JSON lines into actions on a running game and gives one JSON answer for each. Run
 * reads a line and hands it to Handle, which screens and parses it and passes the command to
 * Dispatch; built-in names are tried first, then the process-wide table of added commands. Game
 * frames are stepped by Advance and AdvanceSeconds, and both stop early once a quit is asked for.
 * A failing command returns false with an error text, which Handle turns into an "ok": false
 * answer carrying the line number. quit_ ends the loop in Run, and saveFailed_ decides the exit
 * status.
 */
#include "platform/automation/harness.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>

#include "platform/automation/harness_lines.h"
#include "platform/base/application.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/scene/field_json.h"
#include "platform/scene/invoke.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"

namespace tw {

using json = nlohmann::ordered_json;

namespace {
// A static inside a function is built on first use, so code that registers a command during static
// initialisation finds a live map. Every Harness in the process shares it.
std::map<std::string, Harness::Command>& Commands() {
    static std::map<std::string, Harness::Command> m;
    return m;
}
std::map<std::string, Harness::StateProvider>& Providers() {
    static std::map<std::string, Harness::StateProvider> m;
    return m;
}

// One command advances at most an hour of game time: a typo in a count should not hang a run.
constexpr int kMaxFrames = 216'000;
// At 60 frames a second both caps meet: 216000 / 60 = 3600. At other rates FramesFor takes the
// tighter one.
constexpr double kMaxSeconds = 3600.0;

// A whole number within [lo, hi]; unsigned values are compared before any cast, so 2^64-1 is
// not taken for -1.
bool WholeNumberIn(const json& v, long long lo, long long hi, long long& out) {
    // The parser stores whole numbers without a minus sign as unsigned and negative ones as
    // signed, so 5 is handled here and -5 goes on to the signed test below.
    if (v.is_number_unsigned()) {
        const auto u = v.get<unsigned long long>();
        // A negative hi has to be ruled out first: cast to unsigned it would become huge and let
        // any value through.
        if (hi < 0 || u > static_cast<unsigned long long>(hi)) return false;
        out = static_cast<long long>(u);
        return out >= lo;
    }
    // A number written with a point or an exponent, such as 3.0 or 1e3, is stored as floating
    // point and refused here although its value is whole.
    if (!v.is_number_integer()) return false;
    out = v.get<long long>();
    return out >= lo && out <= hi;
}

// A value as the command gave it, cut short for an error message.
std::string Quoted(const json& v) {
    std::string text = HarnessLines::Dump(v);
    // The cut counts bytes, so it may split a multi-byte character. Handle's error path then
    // writes the leftover bytes as \xNN.
    if (text.size() > 60) text = text.substr(0, 60) + "...";
    return text;
}

// Used just for the list in the "unknown command" message. Dispatch compares the names itself, so
// a new built-in has to be added in both places.
const char* const kBuiltIn[] = {"wait", "press", "release", "tap", "hold", "back", "invoke", "state", "find",
                                "prefs", "log", "clock", "app", "quit"};

// Climbs the parents and puts each name in front, so C under B under A gives "A/B/C".
std::string PathOf(const GameObject* g) {
    std::string p = g->name();
    for (Transform* t = g->transform()->parent(); t; t = t->parent()) p = t->name() + "/" + p;
    return p;
}

json FieldsOf(Component& c) {
    JsonFieldWriter w(JsonFieldWriter::RefStyle::Readable);
    c.Fields(w);
    return w.result();
}

// A null result has two meanings, told apart by the error text: set when the command lacks a
// usable "object", still empty when no such object was found. Callers must therefore pass in an
// empty error.
GameObject* FindObject(Scene& scene, const json& cmd, std::string& error) {
    auto it = cmd.find("object");
    if (it == cmd.end() || !it->is_string() || it->get<std::string>().empty()) {
        error = "needs \"object\": a name or a path";
        return nullptr;
    }
    return scene.Find(it->get<std::string>(), true);
}
}  // namespace

// The log starts from the process's first line, so the first answer shows what went wrong
// during start-up (a store moved aside, a table that did not load).
Harness::Harness(HarnessHost& host) : host_(host) {}

// Registering a name again replaces the earlier entry. An added command cannot take over a
// built-in name, because Dispatch compares those first.
void Harness::AddCommand(std::string name, Command command) { Commands()[std::move(name)] = std::move(command); }
void Harness::AddStateProvider(std::string name, StateProvider provider) {
    Providers()[std::move(name)] = std::move(provider);
}
void Harness::ClearExtensions() {
    Commands().clear();
    Providers().clear();
}

// The checks on the raw text come before parsing, so an oversized or too deeply nested line is
// refused before a JSON value is built from it. Whatever the command does, even throwing, the
// caller gets an object back and can go on with the next line.
json Harness::Handle(std::string_view line, int lineNumber) {
    // Messages may quote input or parser text holding broken UTF-8, hence the escaping. The object
    // is built afresh, so fields that a failing command had already put into its answer are
    // dropped.
    auto error = [&](const std::string& message) {
        return json{{"ok", false},
                    {"error", "line " + std::to_string(lineNumber) + ": " + HarnessLines::EscapeInvalidUtf8(message)}};
    };
    // '\r' counts as blank because lines are split at '\n' alone, so an empty line with a CRLF
    // ending arrives as "\r".
    if (line.find_first_not_of(" \t\r") == std::string_view::npos)
        return error("an empty line is no command (one JSON object per line, like {\"cmd\":\"state\"})");
    if (line.size() > HarnessLines::kMaxLineBytes)
        return error("the line is longer than " + std::to_string(HarnessLines::kMaxLineBytes) + " bytes");
    if (HarnessLines::NestingDepth(line) > HarnessLines::kMaxNesting)
        return error("lists and objects nest deeper than " + std::to_string(HarnessLines::kMaxNesting) + " levels");
    json cmd;
    try {
        // A number such as 1e999 raises out_of_range. That type derives from json::exception, so
        // its handler has to stand before the general one or it would never be reached.
        cmd = json::parse(line);
    } catch (const json::out_of_range& e) {
        return error(std::string("a number is beyond the range of a double: ") + e.what());
    } catch (const json::exception& e) {
        return error(std::string("not JSON: ") + e.what());
    }
    if (!cmd.is_object()) return error("expected a JSON object like {\"cmd\":\"state\"}");
    auto c = cmd.find("cmd");
    if (c == cmd.end() || !c->is_string()) return error("missing \"cmd\"");
    const std::string name = c->get<std::string>();
    json answer = {{"ok", true}};
    std::string message;
    try {
        // A command may fail without giving a reason; the answer then at least names it.
        if (!Dispatch(name, cmd, answer, message)) return error(message.empty() ? name + " failed" : message);
    } catch (const std::exception& e) {
        return error(name + ": " + e.what());
    } catch (...) {
        return error(name + ": failed");
    }
    // The game asked to quit (the quit prompt's yes): leave as the quit command does.
    if (!quit_ && Application::quitRequested()) {
        // The !quit_ test above keeps the host from being told to quit a second time after the
        // quit command has done so. The flag is set before the save, so Run stops even when the
        // save fails.
        quit_ = true;
        answer["quit"] = true;
        if (!host_.Quit()) {
            saveFailed_ = true;
            return error(name + ": the game quit, but the final save failed, so this session's progress is not "
                                "saved (see the log)");
        }
    }
    return answer;
}

// Lines are numbered from 1 and blank or overlong ones count too, so the number in an error
// matches the line of the script. An overlong line gets its answer here, since its kept text is
// cut and must not reach Handle.
int Harness::Run(std::istream& in, std::ostream& out) {
    std::string line;
    bool tooLong = false;
    int number = 0;
    while (!quit_ && HarnessLines::Read(in, line, tooLong)) {
        ++number;
        // Replaced, not thrown: a text from anywhere (a table, a stored value) may be broken UTF-8.
        json answer = tooLong ? json{{"ok", false},
                                     {"error", "line " + std::to_string(number) + ": the line is longer than " +
                                                   std::to_string(HarnessLines::kMaxLineBytes) + " bytes"}}
                              : Handle(line, number);
        out << HarnessLines::Dump(answer) << '\n';
        // A program that waits for each answer before sending its next line would hang if answers
        // stayed in the buffer.
        out.flush();
    }
    // After a quit the host has already saved and saveFailed_ holds the outcome, so this covers
    // just the case where the input ran out first.
    if (!quit_) saveFailed_ = !host_.Quit();  // the input ended: leave as a closing app would
    return saveFailed_ ? 1 : 0;
}

// Commands that need frames ask this before they touch the input or the clock, so a refused
// command leaves both as they were.
bool Harness::CanAdvance(const std::string& name, std::string& error) const {
    if (!host_.Paused()) return true;
    error = name + ": the app is paused, so the game does not advance; send {\"cmd\":\"app\",\"event\":\"resume\"} first";
    return false;
}

void Harness::Advance(int frames) {
    // A quit the game asked for ends the advance at that frame.
    for (int i = 0; i < frames && !quit_ && !Application::quitRequested(); ++i) host_.AdvanceFrame();
}

// Chained waits do not add up their overshoot. With 0.1 s frames, a wait of 0.25 s from time 0
// ends at 0.3 but was due at 0.25; a second one is then due at 0.5 and ends there, where counting
// from 0.3 would have ended it at 0.6.
void Harness::AdvanceSeconds(double seconds) {
    // The frame count matches only if no frame has run since the last timed wait. dueFrame_ starts
    // at -1, so the first wait counts from the current time.
    const double from = dueFrame_ == Time::frameCount ? due_ : Time::unscaledTime;
    due_ = from + seconds;
    // Frame times are floats: a frame that ends a hair before the due time has reached it.
    const double slack = 1e-5;
    // Jittered frames may be a tenth of the nominal length, so the cap allows ten times the frames.
    for (long long i = 0;
         i < 10LL * kMaxFrames && !quit_ && !Application::quitRequested() && Time::unscaledTime < due_ - slack; ++i)
        host_.AdvanceFrame();
    // Taken after the loop: any frame that runs later changes the count and so breaks the chain.
    dueFrame_ = Time::frameCount;
}

// For "seconds" the callers use this mainly as a check: they pass the seconds themselves to
// AdvanceSeconds and use the frame count for "frames".
bool Harness::FramesFor(const std::string& name, const json& cmd, int fallback, int& frames, std::string& error) const {
    auto f = cmd.find("frames");
    auto s = cmd.find("seconds");
    if (f != cmd.end() && s != cmd.end()) {
        error = name + " takes \"frames\" or \"seconds\", not both";
        return false;
    }
    if (f != cmd.end()) {
        long long n = 0;
        if (!WholeNumberIn(*f, 0, kMaxFrames, n)) {
            error = "\"frames\" must be a whole number from 0 to " + std::to_string(kMaxFrames) +
                    " (an hour at 60 frames a second), got " + Quoted(*f);
            return false;
        }
        frames = static_cast<int>(n);
        return true;
    }
    // At 120 frames a second the frame cap lasts 216000 / 120 = 1800 s, which becomes the limit.
    // At 30 it would last 7200 s, so the hour applies.
    if (s != cmd.end()) {
        // An hour, or what the frame cap lasts at a higher frame rate.
        const double limit = std::min(kMaxSeconds, std::floor(kMaxFrames * static_cast<double>(host_.FrameSeconds())));
        if (!s->is_number() || !(s->get<double>() >= 0.0 && s->get<double>() <= limit)) {
            error = "\"seconds\" must be a number from 0 to " + std::to_string(static_cast<long long>(limit)) +
                    ", got " + Quoted(*s);
            return false;
        }
        // Rounds up, so the time asked for is covered: 0.05 s at 0.02 s a frame is 2.5, hence 3
        // frames. The small subtraction keeps a quotient a hair above a whole number from costing
        // an extra frame.
        frames = std::min(kMaxFrames, static_cast<int>(std::ceil(s->get<double>() / host_.FrameSeconds() - 1e-9)));
        return true;
    }
    // Both callers, wait and hold, pass -1, so for them a missing length is an error.
    if (fallback < 0) {
        error = name + " needs \"frames\" or \"seconds\"";
        return false;
    }
    frames = fallback;
    return true;
}

bool Harness::Dispatch(const std::string& name, const json& cmd, json& answer, std::string& error) {
    if (name == "wait") {
        int frames = 0;
        // The arguments are checked before the pause, so a malformed wait is reported as such even
        // while the app is paused.
        if (!FramesFor(name, cmd, -1, frames, error) || !CanAdvance(name, error)) return false;
        if (cmd.contains("frames")) Advance(frames);
        else AdvanceSeconds(cmd["seconds"].get<double>());
        answer["frame"] = Time::frameCount;
        return true;
    }
    if (name == "press" || name == "release" || name == "tap" || name == "hold" || name == "back")
        return Touch(name, cmd, answer, error);
    if (name == "state") {
        answer.update(State());
        return true;
    }
    if (name == "find") return Find(cmd, answer, error);
    if (name == "invoke") return Invoke(cmd, answer, error);
    if (name == "prefs") return Prefs(cmd, answer, error);
    if (name == "log") {
        json lines = json::array();
        for (const auto& l : LogSystem::Since(logCursor_, LogLevel::Warning))
            lines.push_back({{"level", LogSystem::LevelName(l.level)}, {"text", l.text}});
        // The cursor moves past everything logged so far, including lines below Warning, so the
        // next "log" starts after this answer.
        logCursor_ = LogSystem::LastSeq();
        answer["lines"] = std::move(lines);
        return true;
    }
    if (name == "clock") {
        auto h = cmd.find("advance_hours");
        // Back is allowed too: a player may set the device clock back by hand.
        const double limit = static_cast<double>(Clock::kMaxShift.count());
        // The range test comes before the conversion to seconds, so llround gets a value that
        // fits. 1.5 hours become 5400 seconds.
        if (h == cmd.end() || !h->is_number() || !(std::abs(h->get<double>()) <= limit)) {
            error = fmt::format("clock needs \"advance_hours\": a number of hours from -{0} to {0}", Clock::kMaxShift.count());
            return false;
        }
        if (!Clock::Advance(std::chrono::seconds(static_cast<long long>(std::llround(h->get<double>() * 3600.0))))) {
            error = fmt::format("the clock is shifted by {} hours already; shifts add up to at most {} hours (100 "
                                "years) either way",
                                Clock::Shift().count() / 3600.0, Clock::kMaxShift.count());
            return false;
        }
        answer["shift_hours"] = Clock::Shift().count() / 3600.0;
        answer["now"] = Clock::UnixSeconds();
        return true;
    }
    if (name == "app") {
        auto e = cmd.find("event");
        // A missing or non-text event becomes an empty string, which the test below refuses like
        // any unknown name.
        const std::string event = e != cmd.end() && e->is_string() ? e->get<std::string>() : std::string();
        if (event != "pause" && event != "resume" && event != "focus_lost" && event != "focus_gained") {
            error = "app needs \"event\": pause, resume, focus_lost or focus_gained";
            return false;
        }
        host_.AppEvent(event);
        // Read after the event, so the answer shows the state the host ended up in.
        answer["paused"] = host_.Paused();
        return true;
    }
    if (name == "quit") {
        // Set first, so Handle does not call the host's Quit again when the game has asked to quit
        // as well.
        quit_ = true;
        if (!host_.Quit()) {
            saveFailed_ = true;
            error = "quit: the final save failed, so this session's progress is not saved (see the log)";
            return false;
        }
        return true;
    }
    if (auto it = Commands().find(name); it != Commands().end()) return it->second(cmd, answer, error);
    std::string known;
    for (const char* k : kBuiltIn) known += std::string(known.empty() ? "" : ", ") + k;
    for (const auto& [k, fn] : Commands()) known += ", " + k;
    error = "unknown command '" + name + "' (this build knows: " + known + ")";
    return false;
}

// Unlike Find, a missing object is a failure here. "component" and "args" are optional and default
// to an empty name and an empty list.
bool Harness::Invoke(const json& cmd, json& answer, std::string& error) {
    GameObject* g = FindObject(host_.scene(), cmd, error);
    if (!g) {
        // An empty error means FindObject has seen a non-empty text under "object", so the lookup
        // on the const value is valid; on a missing key it would be undefined.
        if (error.empty()) error = "no object '" + cmd["object"].get<std::string>() + "'";
        return false;
    }
    auto m = cmd.find("method");
    if (m == cmd.end() || !m->is_string()) {
        error = "invoke needs \"method\"";
        return false;
    }
    std::string component;
    if (auto c = cmd.find("component"); c != cmd.end()) {
        if (!c->is_string()) {
            error = "\"component\" must be a component type name";
            return false;
        }
        component = c->get<std::string>();
    }
    nlohmann::json args = nlohmann::json::array();
    if (auto a = cmd.find("args"); a != cmd.end()) {
        if (!a->is_array()) {
            error = "\"args\" must be a list";
            return false;
        }
        // Copied into the plain JSON type that InvokeMethod takes. That type sorts its keys, so
        // objects among the arguments lose their written order.
        args = nlohmann::json(*a);
    }
    nlohmann::json result;
    if (!InvokeMethod(g, component, m->get<std::string>(), args, &error, &result)) return false;
    answer["result"] = result;
    return true;
}

// Works pointer 0 throughout. press and release run no frames, so the game meets the change at the
// next command that advances, and a chain of timed waits carries on across them. tap, hold and
// back run frames and answer with the frame they ended on.
bool Harness::Touch(const std::string& name, const json& cmd, json& answer, std::string& error) {
    if (name == "back") {
        if (!CanAdvance(name, error)) return false;
        Input::PressBack();
        Advance(1);
        answer["frame"] = Time::frameCount;
        return true;
    }
    Vector2 at = Screen::center();
    // Each axis may be left out and then keeps the screen centre.
    for (const char* axis : {"x", "y"}) {
        auto v = cmd.find(axis);
        if (v == cmd.end()) continue;
        const int size = axis[0] == 'x' ? Screen::width : Screen::height;
        // The upper end is excluded: on a screen 1080 wide, 1079.5 passes and 1080 does not.
        if (!v->is_number() || !(v->get<double>() >= 0.0 && v->get<double>() < size)) {
            error = std::string("\"") + axis + "\" must be a number of screen pixels from 0 to below " +
                    std::to_string(size) + " (the screen is " + std::to_string(Screen::width) + "x" +
                    std::to_string(Screen::height) + "), got " + Quoted(*v);
            return false;
        }
        (axis[0] == 'x' ? at.x : at.y) = v->get<float>();
    }
    if (name == "press") {
        // With the pointer already down a second press becomes a move, which lets a script drag
        // with press, wait, press, wait, release.
        if (Input::IsDown(0)) Input::Move(0, at);
        else Input::Press(0, at);
        return true;
    }
    if (name == "release") {
        Input::Release(0);
        return true;
    }
    int holdFrames = 1;
    if (name == "hold") {
        if (!FramesFor(name, cmd, -1, holdFrames, error)) return false;
        // A hold of 0 frames still keeps the pointer down for one, like a tap.
        holdFrames = std::max(1, holdFrames);
    }
    if (!CanAdvance(name, error)) return false;
    // A pointer left down by an earlier press is let go first, so this one begins as a new touch.
    if (Input::IsDown(0)) Input::Release(0);
    Input::Press(0, at);
    // The minimum of 1e-3 lies above the slack of 1e-5 in AdvanceSeconds, so counted from the
    // current time even a hold of 0 seconds runs a frame between press and release.
    if (name == "hold" && !cmd.contains("frames")) AdvanceSeconds(std::max(cmd["seconds"].get<double>(), 1e-3));
    else Advance(holdFrames);
    Input::Release(0);
    // Gives the game a frame after the release, so the answer comes once that frame has run.
    Advance(1);
    answer["frame"] = Time::frameCount;
    return true;
}

json Harness::State() {
    json s;
    s["frame"] = Time::frameCount;
    s["time"] = Time::time;
    s["scene"] = host_.scene().name();
    s["paused"] = host_.Paused();
    // Providers run in name order on the same object, so one can also overwrite a key written
    // before it.
    for (const auto& [name, provider] : Providers()) provider(s);
    return s;
}

// A missing object is a valid answer, "exists": false, so a script can test for absence. The call
// fails just when "object" itself is unusable.
bool Harness::Find(const json& cmd, json& answer, std::string& error) {
    GameObject* g = FindObject(host_.scene(), cmd, error);
    if (!error.empty()) return false;
    answer["exists"] = g != nullptr;
    if (!g) return true;
    answer["path"] = PathOf(g);
    answer["active"] = g->activeInHierarchy();
    answer["activeSelf"] = g->activeSelf();
    answer["layer"] = Layers::LayerToName(g->layer());
    answer["tag"] = g->tag();
    Vector3 p = g->transform()->position();
    answer["position"] = {p.x, p.y, p.z};
    json comps = json::array();
    for (const auto& c : g->components()) {
        // The transform is left out because position and children already describe it.
        if (c.get() == g->transform()) continue;
        json entry = {{"type", c->type().name}, {"enabled", c->enabled()}, {"fields", FieldsOf(*c)}};
        comps.push_back(std::move(entry));
    }
    answer["components"] = std::move(comps);
    json kids = json::array();
    for (Transform* t : g->transform()->children()) kids.push_back(t->name());
    answer["children"] = std::move(kids);
    return true;
}

bool Harness::Prefs(const json& cmd, json& answer, std::string& error) {
    auto valueOf = [](const std::string& key) -> json {
        auto v = tw::Prefs::Current().Find(key);
        // A key that is not stored reads as null, so "get" succeeds for it.
        if (!v) return nullptr;
        return std::visit([](const auto& x) { return json(x); }, *v);
    };
    const char* action = nullptr;
    for (const char* a : {"get", "set", "delete"}) {
        if (!cmd.contains(a)) continue;
        // An earlier match means the command names two actions. It is refused before the store is
        // touched.
        if (action) {
            error = std::string("prefs takes one of \"get\", \"set\" and \"delete\", not \"") + action +
                    "\" and \"" + a + "\"";
            return false;
        }
        action = a;
    }
    if (!action) {
        error = "prefs needs \"get\": KEY, \"delete\": KEY, or \"set\": KEY with \"int\", \"float\" or \"string\"";
        return false;
    }
    const json& k = cmd[action];
    if (!k.is_string() || k.get<std::string>().empty()) {
        error = std::string("\"") + action + "\" must be a key (a non-empty text)";
        return false;
    }
    const std::string key = k.get<std::string>();
    // Compared as string_view because == on two char pointers would compare addresses, not text.
    if (std::string_view(action) == "get") {
        answer["key"] = key;
        answer["value"] = valueOf(key);
        return true;
    }
    if (std::string_view(action) == "delete") {
        tw::Prefs::DeleteKey(key);
        // Saved at once, without waiting for the quit. When saving fails, the deletion still holds
        // for the running game.
        if (!tw::Prefs::Save()) {
            error = "the key is deleted but that could not be saved (see the log)";
            return false;
        }
        answer["key"] = key;
        answer["value"] = nullptr;
        return true;
    }
    const char* type = nullptr;
    for (const char* t : {"int", "float", "string"}) {
        if (!cmd.contains(t)) continue;
        if (type) {
            error = "prefs set \"" + key + "\" takes one value, not both \"" + type + "\" and \"" + t + "\"";
            return false;
        }
        type = t;
    }
    if (!type) {
        error = "prefs set \"" + key + "\" needs \"int\", \"float\" or \"string\"";
        return false;
    }
    const json& v = cmd[type];
    // The store keeps 32-bit whole numbers and floats.
    if (std::string_view(type) == "int") {
        long long n = 0;
        if (!WholeNumberIn(v, INT32_MIN, INT32_MAX, n)) {
            error = "\"int\" for \"" + key + "\" must be a whole number from " + std::to_string(INT32_MIN) + " to " +
                    std::to_string(INT32_MAX) + ", got " + Quoted(v);
            return false;
        }
        tw::Prefs::SetInt(key, static_cast<int>(n));
    } else if (std::string_view(type) == "float") {
        // Checked as a double before the cast: 1e39 is a valid double but beyond a float, and
        // converting it would be undefined.
        if (!v.is_number() || !(std::fabs(v.get<double>()) <= FLT_MAX)) {
            error = "\"float\" for \"" + key + "\" must be a number from -3.4028235e38 to 3.4028235e38, got " + Quoted(v);
            return false;
        }
        tw::Prefs::SetFloat(key, static_cast<float>(v.get<double>()));
    } else {
        if (!v.is_string()) {
            error = "\"string\" for \"" + key + "\" must be a text, got " + Quoted(v);
            return false;
        }
        tw::Prefs::SetString(key, v.get<std::string>());
    }
    if (!tw::Prefs::Save()) {
        error = "the value is set but could not be saved (see the log)";
        return false;
    }
    answer["key"] = key;
    // Read back from the store, so the answer shows what is kept: a float set to 0.1 comes back as
    // 0.10000000149011612.
    answer["value"] = valueOf(key);
    return true;
}

}  // namespace tw
