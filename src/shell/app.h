#pragma once
// The process around the game: the target frame rate, and the developer overlay that shows the
// average frame rate and the newest log lines (opened by a key, see DebugButton).
#include <string>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/log.h"
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

struct Resolution {
    int width = 0, height = 0;
};

class App : public Behaviour {
public:
    struct LogEntry {
        std::string logString, stackTrace, type, guiString;
    };

    bool showFPS = false;
    int targetFrameRate = 60;
    float fpsUpdateInterval = 0.5f;
    int maxLogs = 20;
    int stackTraceLines = 3;
    bool logErrors = true, logWarnings = true, logLogs = true;
    Color errorColor = Color::red();
    Color warningColor = Color::yellow();
    Color logColor = Color::white();
    Ref<GameObject> overlay;        // shown while showFPS
    Ref<Text> fpsLabel;
    std::vector<Ref<Text>> logLines;  // top to bottom, oldest entry first

    static inline App* Inst = nullptr;
    static inline float FPS = 60.0f;
    static inline Resolution OldRes, NewRes;

    const std::vector<LogEntry>& Log() const { return m_log; }
    void HandleLog(const std::string& message, const std::string& stackTrace, const std::string& type);
    void SetShowFPS(bool show);
    void ToggleOverlay() { SetShowFPS(!showFPS); }
    static void SetNewRes();
    static void SetOldRes();
    // The overlay's frame-rate text and its colour for an average rate.
    static std::string FpsText(float average);
    Color FpsColour(float average) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    void TakeNewLogLines();
    void RefreshOverlay();

    std::vector<LogEntry> m_log;
    uint64_t logSeen_ = 0;
    float timeLeft_ = 0.0f;
    float accumulated_ = 0.0f;
    int frames_ = 0;
    bool overlayDirty_ = true;
};

}  // namespace tw
