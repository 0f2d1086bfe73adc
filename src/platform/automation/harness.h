#pragma once
// The scripted harness: one JSON command per line in, one JSON answer per line out. The game
// advances only inside wait, tap, hold and back, so a run with a fixed seed is repeatable.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tw {

class Scene;

// What the harness drives; the app provides it.
class HarnessHost {
public:
    virtual ~HarnessHost() = default;
    virtual void AdvanceFrame() = 0;
    virtual float FrameSeconds() const = 0;  // game time one frame advances
    virtual Scene& scene() = 0;
    virtual void AppEvent(std::string_view event) = 0;  // "pause", "resume", "focus_lost", "focus_gained"
    // The quit event: saves, then the run ends. False when the final save failed.
    virtual bool Quit() = 0;
    // Between a pause and a resume the game does not advance.
    virtual bool Paused() const { return false; }
};

// Answers keep their keys in the order written, so "ok" comes first.
class Harness {
public:
    // A command another layer adds (click, screenshot, analytics, autoplay, ...). It fills the
    // answer and returns true, or returns false with an error message.
    using Command = std::function<bool(const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error)>;
    // A part of the "state" answer, added by the subsystem that owns it.
    using StateProvider = std::function<void(nlohmann::ordered_json& state)>;

    explicit Harness(HarnessHost& host);

    static void AddCommand(std::string name, Command command);
    static void AddStateProvider(std::string name, StateProvider provider);
    static void ClearExtensions();

    nlohmann::ordered_json Handle(std::string_view line, int lineNumber);
    // Runs until the input ends or a quit; returns the exit status (1 when the final save failed).
    int Run(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }

private:
    bool Dispatch(const std::string& name, const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error);
    bool CanAdvance(const std::string& name, std::string& error) const;
    void Advance(int frames);
    // Advances until `seconds` of game time have passed. Waits that follow each other with nothing
    // advancing between them count from where the last one was due, not from the frame it ended
    // on, so a script's presses stay at their game times whatever the frame length.
    void AdvanceSeconds(double seconds);
    // "frames" or "seconds" (never both) as a count of frames; `fallback` when neither is there
    // (below 0: one of them is needed). False with an error when they do not fit.
    bool FramesFor(const std::string& name, const nlohmann::ordered_json& cmd, int fallback, int& frames,
                   std::string& error) const;
    bool Invoke(const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error);
    nlohmann::ordered_json State();
    bool Find(const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error);
    bool Prefs(const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error);
    bool Touch(const std::string& name, const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error);

    HarnessHost& host_;
    uint64_t logCursor_ = 0;
    bool quit_ = false;
    bool saveFailed_ = false;  // the quit's final save
    double due_ = 0.0;      // the game time the last timed wait was due at
    int dueFrame_ = -1;     // the frame on which it ended
};

}  // namespace tw
