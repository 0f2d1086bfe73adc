#include "platform/input/input.h"

#include <algorithm>
#include <vector>

namespace tw {
namespace {

enum class EventKind { Press, Move, Release, Cancel };
struct Event {
    EventKind kind;
    int finger;
    Vector2 position;
    bool fromPad = false;
};

struct PadEvent {
    PadButton button;
    bool down;
    int source;
};

struct Tracked {
    Touch touch;
    bool hidden = false;  // went down while multi-touch was off and another finger was held
};

// Events waiting for BeginFrame, oldest first. A list with a read position rather than a deque:
// a deque gives back and takes new blocks as it moves along, which allocates while fingers tap.
struct EventQueue {
    std::vector<Event> events;
    size_t head = 0;
    bool empty() const { return head == events.size(); }
    const Event& front() const { return events[head]; }
    void push_back(const Event& e) { events.push_back(e); }
    void pop_front() {
        if (++head == events.size()) clear();
    }
    void clear() {
        events.clear();
        head = 0;
    }
    // Drops what was read, so events left for the next frame do not pile up behind the head.
    void Compact() {
        events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(head));
        head = 0;
    }
    auto begin() const { return events.begin() + static_cast<std::ptrdiff_t>(head); }
    auto end() const { return events.end(); }
};

struct State {
    std::vector<Tracked> touches;  // in the order the fingers went down
    EventQueue queue;
    std::vector<int> changed;  // BeginFrame's fingers changed this frame, kept for its storage
    bool backQueued = false;
    bool backDown = false;
    std::vector<std::string> keysQueued, keysDown;  // a few names at most
    std::vector<PadEvent> padQueued;
    unsigned southHolders = 0;  // a bit per source
    int southFinger = -1;       // the finger South holds, -1 when none
    bool southToFocus = false;  // the held South went to the focus: its release is not a finger's
    unsigned navDown = 0;       // a bit per direction
    bool submitDown = false, pointerPressed = false, padUsed = false;
};

State& S() {
    static State s;
    return s;
}

Tracked* Find(int finger) {
    for (auto& t : S().touches)
        if (t.touch.fingerId == finger) return &t;
    return nullptr;
}

bool Over(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

// The touches the game sees this frame, in order.
template <class Fn>
void ForVisible(Fn&& fn) {
    int seen = 0;
    for (const auto& t : S().touches) {
        if (t.hidden) continue;
        if (!Input::multiTouchEnabled && seen == 1) return;
        if (!fn(t.touch, seen++)) return;
    }
}

}  // namespace

int Input::touchCount() {
    int n = 0;
    ForVisible([&](const Touch&, int) { return ++n, true; });
    return n;
}

Touch Input::GetTouch(int index) {
    Touch found;
    ForVisible([&](const Touch& t, int i) {
        if (i != index) return true;
        found = t;
        return false;
    });
    return found;
}

bool Input::backKeyDown() { return S().backDown; }
void Input::TakeBackKey() { S().backDown = false; }

bool Input::keyDown(std::string_view name) {
    const auto& down = S().keysDown;
    return std::find(down.begin(), down.end(), name) != down.end();
}

void Input::PressKey(std::string_view name) {
    auto& queued = S().keysQueued;
    if (std::find(queued.begin(), queued.end(), name) == queued.end()) queued.emplace_back(name);
}

void Input::PressPad(PadButton b, int source) { S().padQueued.push_back({b, true, source}); }
void Input::ReleasePad(PadButton b, int source) { S().padQueued.push_back({b, false, source}); }
bool Input::navDown(PadButton d) { return (S().navDown >> static_cast<int>(d)) & 1u; }
bool Input::submitDown() { return S().submitDown; }
bool Input::pointerPressed() { return S().pointerPressed; }
bool Input::padUsed() { return S().padUsed; }

namespace {
// Pad events become this frame's focus moves, back key and South's finger.
void ApplyPadEvents(State& s) {
    s.navDown = 0;
    s.submitDown = false;
    s.padUsed = false;
    for (const PadEvent& e : s.padQueued) {
        if (e.down) s.padUsed = true;
        const unsigned bit = 1u << (static_cast<unsigned>(e.source) & 31u);
        switch (e.button) {
            case PadButton::East:
                if (e.down) s.backQueued = true;
                break;
            case PadButton::South:
                if (e.down) {
                    const bool first = s.southHolders == 0;
                    s.southHolders |= bit;
                    if (!first) break;
                    if (Input::southPressesFocus) {
                        s.submitDown = true;
                        s.southToFocus = true;
                    } else {
                        s.southToFocus = false;
                        s.southFinger = Input::LowestFreeFinger();
                        s.queue.push_back({EventKind::Press, s.southFinger, Screen::center(), true});
                    }
                } else {
                    if (!(s.southHolders & bit)) break;
                    s.southHolders &= ~bit;
                    if (s.southHolders != 0) break;
                    if (s.southFinger >= 0 && Input::IsDown(s.southFinger))
                        s.queue.push_back({EventKind::Release, s.southFinger, {}, true});
                    s.southFinger = -1;
                    s.southToFocus = false;
                }
                break;
            default:
                if (e.down) s.navDown |= 1u << static_cast<unsigned>(e.button);
                break;
        }
    }
    s.padQueued.clear();
}
}  // namespace

void Input::Press(int finger, Vector2 p) { S().queue.push_back({EventKind::Press, finger, p}); }
void Input::Move(int finger, Vector2 p) { S().queue.push_back({EventKind::Move, finger, p}); }
void Input::Release(int finger, bool canceled) {
    S().queue.push_back({canceled ? EventKind::Cancel : EventKind::Release, finger, {}});
}
void Input::PressBack() { S().backQueued = true; }

bool Input::IsDown(int finger) {
    const Tracked* t = Find(finger);
    bool down = t && !Over(t->touch.phase);
    for (const auto& e : S().queue)
        if (e.finger == finger) down = e.kind == EventKind::Press || (down && e.kind == EventKind::Move);
    return down;
}

int Input::LowestFreeFinger() {
    int id = 0;
    while (IsDown(id)) ++id;
    return id;
}

void Input::BeginFrame() {
    auto& s = S();
    // Last frame's ended touches go away; the rest settle.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Tracked& t) { return Over(t.touch.phase); }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = {};
    }
    // Apply queued events; stop at the first that would change a touch a second time, so every
    // phase a finger goes through is seen for at least one frame.
    ApplyPadEvents(s);
    s.pointerPressed = false;
    auto& changed = s.changed;
    changed.clear();
    while (!s.queue.empty()) {
        const Event e = s.queue.front();
        if (std::find(changed.begin(), changed.end(), e.finger) != changed.end() && e.kind != EventKind::Move) break;
        Tracked* t = Find(e.finger);
        switch (e.kind) {
            case EventKind::Press:
                if (!t) {
                    bool othersHeld = std::any_of(s.touches.begin(), s.touches.end(),
                                                  [](const Tracked& o) { return !o.hidden && !Over(o.touch.phase); });
                    Tracked n;
                    n.touch = {e.finger, e.position, {}, TouchPhase::Began};
                    n.hidden = !multiTouchEnabled && othersHeld;
                    s.touches.push_back(n);
                    changed.push_back(e.finger);
                    if (!e.fromPad) s.pointerPressed = true;
                }
                break;
            case EventKind::Move:
                if (t) {
                    t->touch.deltaPosition += e.position - t->touch.position;
                    t->touch.position = e.position;
                    if (t->touch.phase == TouchPhase::Stationary) t->touch.phase = TouchPhase::Moved;
                }
                break;
            case EventKind::Release:
            case EventKind::Cancel:
                if (t) {
                    t->touch.phase = e.kind == EventKind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
                    changed.push_back(e.finger);
                }
                break;
        }
        s.queue.pop_front();
    }
    s.queue.Compact();
    s.backDown = s.backQueued;
    s.backQueued = false;
    s.keysDown.swap(s.keysQueued);
    s.keysQueued.clear();
}

void Input::Reset() {
    S() = State{};
    multiTouchEnabled = true;
    southPressesFocus = false;
}

}  // namespace tw
