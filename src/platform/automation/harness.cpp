#include "platform/automation/harness.h"

#include <cmath>
#include <istream>
#include <ostream>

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
std::map<std::string, Harness::Command>& Commands() {
    static std::map<std::string, Harness::Command> m;
    return m;
}
std::map<std::string, Harness::StateProvider>& Providers() {
    static std::map<std::string, Harness::StateProvider> m;
    return m;
}

constexpr int kMaxFrames = 10'000'000;

const char* const kBuiltIn[] = {"wait", "press", "release", "tap", "hold", "back", "invoke", "state", "find",
                                "prefs", "log", "clock", "app", "quit"};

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

void Harness::AddCommand(std::string name, Command command) { Commands()[std::move(name)] = std::move(command); }
void Harness::AddStateProvider(std::string name, StateProvider provider) {
    Providers()[std::move(name)] = std::move(provider);
}
void Harness::ClearExtensions() {
    Commands().clear();
    Providers().clear();
}

json Harness::Handle(std::string_view line, int lineNumber) {
    auto error = [&](const std::string& message) {
        return json{{"ok", false}, {"error", "line " + std::to_string(lineNumber) + ": " + message}};
    };
    json cmd;
    try {
        cmd = json::parse(line);
    } catch (const json::parse_error& e) {
        return error(std::string("not JSON: ") + e.what());
    }
    if (!cmd.is_object()) return error("expected a JSON object like {\"cmd\":\"state\"}");
    auto c = cmd.find("cmd");
    if (c == cmd.end() || !c->is_string()) return error("missing \"cmd\"");
    json answer = {{"ok", true}};
    std::string message;
    try {
        if (!Dispatch(c->get<std::string>(), cmd, answer, message)) return error(message);
    } catch (const std::exception& e) {
        return error(c->get<std::string>() + ": " + e.what());
    }
    return answer;
}

int Harness::Run(std::istream& in, std::ostream& out) {
    std::string line;
    int number = 0;
    while (!quit_ && std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        // Replaced, not thrown: a text from anywhere (a table, a stored value) may be broken UTF-8.
        out << Handle(line, number).dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        out.flush();
    }
    if (!quit_) saveFailed_ = !host_.Quit();  // the input ended: leave as a closing app would
    return saveFailed_ ? 1 : 0;
}

void Harness::Advance(int frames) {
    for (int i = 0; i < frames && !quit_; ++i) host_.AdvanceFrame();
}

void Harness::AdvanceSeconds(double seconds) {
    const double from = dueFrame_ == Time::frameCount ? due_ : Time::unscaledTime;
    due_ = from + seconds;
    // Frame times are floats: a frame that ends a hair before the due time has reached it.
    const double slack = 1e-5;
    for (long long i = 0; i < kMaxFrames && !quit_ && Time::unscaledTime < due_ - slack; ++i) host_.AdvanceFrame();
    dueFrame_ = Time::frameCount;
}

int Harness::FramesFor(const json& cmd, const char* secondsKey, int defaultFrames, std::string& error) const {
    if (auto f = cmd.find("frames"); f != cmd.end()) {
        if (!f->is_number_integer() || f->get<long long>() < 0 || f->get<long long>() > kMaxFrames) {
            error = "\"frames\" must be a whole number from 0 to " + std::to_string(kMaxFrames);
            return -1;
        }
        return static_cast<int>(f->get<long long>());
    }
    if (auto s = cmd.find(secondsKey); s != cmd.end()) {
        double limit = kMaxFrames * static_cast<double>(host_.FrameSeconds());
        if (!s->is_number() || s->get<double>() < 0 || s->get<double>() > limit) {
            error = std::string("\"") + secondsKey + "\" must be a number of seconds from 0 to " +
                    std::to_string(static_cast<long long>(limit));
            return -1;
        }
        return static_cast<int>(std::ceil(s->get<double>() / host_.FrameSeconds() - 1e-9));
    }
    return defaultFrames;
}

bool Harness::Dispatch(const std::string& name, const json& cmd, json& answer, std::string& error) {
    if (name == "wait") {
        if (!cmd.contains("frames") && !cmd.contains("seconds")) {
            error = "wait needs \"frames\" or \"seconds\"";
            return false;
        }
        int frames = FramesFor(cmd, "seconds", 0, error);
        if (frames < 0) return false;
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
    if (name == "invoke") {
        GameObject* g = FindObject(host_.scene(), cmd, error);
        if (!g) {
            if (error.empty()) error = "no object '" + cmd["object"].get<std::string>() + "'";
            return false;
        }
        auto m = cmd.find("method");
        if (m == cmd.end() || !m->is_string()) {
            error = "invoke needs \"method\"";
            return false;
        }
        nlohmann::json args = cmd.contains("args") ? nlohmann::json(cmd["args"]) : nlohmann::json::array();
        std::string component = cmd.value("component", std::string());
        nlohmann::json result;
        if (!InvokeMethod(g, component, m->get<std::string>(), args, &error, &result)) return false;
        answer["result"] = result;
        return true;
    }
    if (name == "prefs") return Prefs(cmd, answer, error);
    if (name == "log") {
        json lines = json::array();
        for (const auto& l : LogSystem::Since(logCursor_, LogLevel::Warning))
            lines.push_back({{"level", LogSystem::LevelName(l.level)}, {"text", l.text}});
        logCursor_ = LogSystem::LastSeq();
        answer["lines"] = std::move(lines);
        return true;
    }
    if (name == "clock") {
        auto h = cmd.find("advance_hours");
        if (h == cmd.end() || !h->is_number() || h->get<double>() < 0 || h->get<double>() > 24.0 * 365 * 100) {
            error = "clock needs \"advance_hours\": a number of hours from 0 up";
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
        std::string e = cmd.value("event", std::string());
        if (e != "pause" && e != "resume" && e != "focus_lost" && e != "focus_gained") {
            error = "app needs \"event\": pause, resume, focus_lost or focus_gained";
            return false;
        }
        host_.AppEvent(e);
        return true;
    }
    if (name == "quit") {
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

bool Harness::Touch(const std::string& name, const json& cmd, json& answer, std::string& error) {
    if (name == "back") {
        Input::PressBack();
        Advance(1);
        answer["frame"] = Time::frameCount;
        return true;
    }
    Vector2 at = Screen::center();
    for (const char* axis : {"x", "y"}) {
        if (auto v = cmd.find(axis); v != cmd.end()) {
            if (!v->is_number()) {
                error = std::string("\"") + axis + "\" must be a number of screen pixels";
                return false;
            }
            (axis[0] == 'x' ? at.x : at.y) = v->get<float>();
        }
    }
    if (name == "press") {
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
        if (!cmd.contains("seconds") && !cmd.contains("frames")) {
            error = "hold needs \"seconds\"";
            return false;
        }
        holdFrames = std::max(1, FramesFor(cmd, "seconds", 1, error));
        if (!error.empty()) return false;
    }
    if (Input::IsDown(0)) Input::Release(0);
    Input::Press(0, at);
    if (name == "hold" && !cmd.contains("frames")) AdvanceSeconds(std::max(cmd["seconds"].get<double>(), 1e-3));
    else Advance(holdFrames);
    Input::Release(0);
    Advance(1);
    answer["frame"] = Time::frameCount;
    return true;
}

json Harness::State() {
    json s;
    s["frame"] = Time::frameCount;
    s["time"] = Time::time;
    s["scene"] = host_.scene().name();
    for (const auto& [name, provider] : Providers()) provider(s);
    return s;
}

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
        if (!v) return nullptr;
        return std::visit([](const auto& x) { return json(x); }, *v);
    };
    if (auto g = cmd.find("get"); g != cmd.end()) {
        if (!g->is_string()) { error = "\"get\" must be a key"; return false; }
        answer["key"] = *g;
        answer["value"] = valueOf(g->get<std::string>());
        return true;
    }
    if (auto d = cmd.find("delete"); d != cmd.end()) {
        if (!d->is_string()) { error = "\"delete\" must be a key"; return false; }
        tw::Prefs::DeleteKey(d->get<std::string>());
        if (!tw::Prefs::Save()) {
            error = "the key is deleted but that could not be saved (see the log)";
            return false;
        }
        answer["key"] = *d;
        answer["value"] = nullptr;
        return true;
    }
    auto s = cmd.find("set");
    if (s == cmd.end() || !s->is_string() || s->get<std::string>().empty()) {
        error = "prefs needs \"get\": KEY, \"delete\": KEY, or \"set\": KEY with \"int\", \"float\" or \"string\"";
        return false;
    }
    const std::string key = s->get<std::string>();
    if (auto v = cmd.find("int"); v != cmd.end()) {
        if (!v->is_number_integer() || v->get<long long>() < INT32_MIN || v->get<long long>() > INT32_MAX) {
            error = "\"int\" must be a whole number that fits 32 bits";
            return false;
        }
        tw::Prefs::SetInt(key, static_cast<int>(v->get<long long>()));
    } else if (auto f = cmd.find("float"); f != cmd.end()) {
        if (!f->is_number()) { error = "\"float\" must be a number"; return false; }
        tw::Prefs::SetFloat(key, f->get<float>());
    } else if (auto t = cmd.find("string"); t != cmd.end()) {
        if (!t->is_string()) { error = "\"string\" must be a text"; return false; }
        tw::Prefs::SetString(key, t->get<std::string>());
    } else {
        error = "prefs set needs \"int\", \"float\" or \"string\"";
        return false;
    }
    if (!tw::Prefs::Save()) {
        error = "the value is set but could not be saved (see the log)";
        return false;
    }
    answer["key"] = key;
    answer["value"] = valueOf(key);
    return true;
}

}  // namespace tw
