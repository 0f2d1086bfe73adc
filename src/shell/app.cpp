/*
 * Sets the target frame rate and feeds a developer overlay with an averaged frame rate and the
 * newest log lines. Each Update pulls the lines logged since the last sequence number seen,
 * filters them by level into a list, and adds the frame to an average that is published when the
 * interval runs out. New entries set a dirty flag, and the log labels are rewritten only while the
 * overlay is shown, so lines gathered while it is hidden appear when it opens.
 */
#include "shell/app.h"

#include <fmt/format.h>

#include "core/fps_overlay.h"
#include "platform/base/application.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"

namespace tw {

void App::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("showFPS", showFPS);
    v("targetFrameRate", targetFrameRate);
    v("fpsUpdateInterval", fpsUpdateInterval);
    v("maxLogs", maxLogs);
    v("stackTraceLines", stackTraceLines);
    v("logErrors", logErrors);
    v("logWarnings", logWarnings);
    v("logLogs", logLogs);
    v("errorColor", errorColor);
    v("warningColor", warningColor);
    v("logColor", logColor);
    v("overlay", overlay);
    v("fpsLabel", fpsLabel);
    v("logLines", logLines);
}

void App::Methods(MethodTable& m) {
    m.Add("ToggleOverlay", &App::ToggleOverlay);
    m.Add("SetShowFPS", &App::SetShowFPS);
}

void App::Awake() {
    Inst = this;
    Application::SetTargetFrameRate(targetFrameRate);
    FPS = 60.0f;
    // Grants the first average a full interval of frames before it is published.
    timeLeft_ = fpsUpdateInterval;
    // Lines logged before the game ran are not the game's: the overlay starts from here.
    logSeen_ = LogSystem::LastSeq();
    if (overlay) overlay->SetActive(showFPS);
}

void App::OnDestroy() {
    // Awake takes over Inst unconditionally, so an App destroyed after a newer one woke must leave
    // the newer pointer alone.
    if (Inst == this) Inst = nullptr;
}

void App::SetShowFPS(bool show) {
    showFPS = show;
    FpsOverlay::shownByKey = show;  // the round's own frame-rate label joins in
    if (overlay) overlay->SetActive(show);
    // On opening, the refresh below fills the labels at once and clears the flag. On closing it
    // returns early, and the flag stays set.
    overlayDirty_ = true;
    RefreshOverlay();
}

std::string App::FpsText(float average) { return fmt::format("{:.2f} FPS", average); }

Color App::FpsColour(float average) const {
    if (average < 10.0f) return Color::red();
    if (average < 30.0f) return Color::yellow();
    return Color::green();
}

void App::HandleLog(const std::string& message, const std::string& stackTrace, const std::string& type) {
    // A negative maxLogs turns trimming off; otherwise the oldest entry is the one to go.
    if (maxLogs >= 0 && static_cast<int>(m_log.size()) > maxLogs) m_log.erase(m_log.begin());
    LogEntry entry{message, stackTrace, type, type + ": " + message};
    // Lines taken from the log system come in as Error, Warning or Log with an empty trace, so
    // this branch serves direct callers of HandleLog.
    if (type == "Exception") {
        // The first lines of the trace, each on its own line.
        size_t start = 0;
        for (int line = 0; line < stackTraceLines && start < stackTrace.size(); ++line) {
            size_t end = stackTrace.find('\n', start);
            // The last line may lack a newline. Taking the end of the text instead puts start past
            // it, which ends the loop: "a\nb" adds a, then b, even when three lines are allowed.
            if (end == std::string::npos) end = stackTrace.size();
            entry.guiString += "\n" + stackTrace.substr(start, end - start);
            start = end + 1;
        }
    }
    m_log.push_back(std::move(entry));
    overlayDirty_ = true;
}

void App::TakeNewLogLines() {
    for (const LogLine& line : LogSystem::Since(logSeen_)) {
        // Advances for filtered lines too, so a level that is switched on later does not bring
        // back its old lines.
        logSeen_ = line.seq;
        switch (line.level) {
            case LogLevel::Error:
                if (logErrors) HandleLog(line.text, "", "Error");
                break;
            case LogLevel::Warning:
                if (logWarnings) HandleLog(line.text, "", "Warning");
                break;
            case LogLevel::Log:
                if (logLogs) HandleLog(line.text, "", "Log");
                break;
        }
    }
}

void App::Update() {
    // Only lines newer than the last one taken are copied, so a quiet frame costs one compare.
    if (LogSystem::LastSeq() != logSeen_) TakeNewLogLines();
    const float dt = Time::deltaTime;
    // A frame in which no game time passes is left out, as it would divide by zero below.
    if (dt > 0.0f) {
        timeLeft_ -= dt;
        // Dividing the time scale by the frame time cancels the scaling: at scale 2 with a step of
        // 0.04 the frame counts as 50 per second, not 25.
        accumulated_ += Time::timeScale / dt;
        ++frames_;
    }
    if (timeLeft_ <= 0.0f && frames_ > 0) {
        const float average = accumulated_ / static_cast<float>(frames_);
        // An unchanged average skips the label, which avoids formatting and setting the same text
        // again.
        if (average != FPS) {
            if (Text* label = fpsLabel.get()) {
                label->SetText(FpsText(average));
                label->color = FpsColour(average);
            }
            FPS = average;
        }
        accumulated_ = 0.0f;
        frames_ = 0;
        timeLeft_ = fpsUpdateInterval;
    }
    if (showFPS && overlayDirty_) RefreshOverlay();
}

void App::RefreshOverlay() {
    if (!showFPS) return;
    overlayDirty_ = false;
    // The newest entries fill the lines from the bottom up, oldest first.
    const size_t shown = std::min(logLines.size(), m_log.size());
    // With 5 labels and 8 entries first is 3, so entries 3 to 7 are shown. With 2 entries they
    // take the first two labels and the rest are emptied.
    const size_t first = m_log.size() - shown;
    for (size_t i = 0; i < logLines.size(); ++i) {
        Text* label = logLines[i].get();
        if (!label) continue;
        if (i < shown) {
            const LogEntry& e = m_log[first + i];
            label->SetText(e.guiString);
            label->color = e.type == "Error" || e.type == "Exception" ? errorColor
                           : e.type == "Warning"                      ? warningColor
                                                                      : logColor;
        } else {
            label->SetText("");
        }
    }
}

void App::SetNewRes() {
    // A resolution still at its default of 0 x 0 is not requested.
    if (NewRes.width > 0 && NewRes.height > 0) Application::RequestResolution(NewRes.width, NewRes.height);
}

void App::SetOldRes() {
    if (OldRes.width > 0 && OldRes.height > 0) Application::RequestResolution(OldRes.width, OldRes.height);
}

}  // namespace tw
