#include "platform/scene/sequence.h"

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/scene/time.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace tw {

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame };

struct SequenceScheduler::Task {
    uint64_t id = 0;
    Component* host = nullptr;
    Sequence::Handle root;
    std::coroutine_handle<> current;  // innermost frame: what resumes next
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    int lastFrame = -1;
    bool running = false;
    bool finished = false;
    Task* nextSpare = nullptr;  // in the scheduler's list of ended tasks
    Task* outer = nullptr;      // the task that was being resumed when this one was
};

namespace {
// The task being resumed; it links to the one it interrupted (a sequence may start another,
// which runs at once), so nesting needs no list.
SequenceScheduler::Task* gRunning = nullptr;
SequenceScheduler::Task* Current() { return gRunning; }

void SetWait(WaitKind kind, double until = 0, std::function<bool()> pred = {}) {
    if (auto* t = Current()) {
        t->wait = kind;
        t->until = until;
        t->predicate = std::move(pred);
    }
}
}  // namespace

// ---- frames ---------------------------------------------------------------------------------

namespace {
constexpr std::size_t kFrameGrain = 64;   // frames are kept in size classes of this many bytes
constexpr std::size_t kFrameClasses = 32;  // larger frames are not kept

// Never destroyed, like the other registries a scene touches at exit: a sequence of a scene held
// in a static may end after every other static is gone. The frames stay reachable from here.
// Each list is threaded through the kept frames themselves (the first word of a kept frame points
// to the next one), so keeping a frame never allocates.
struct SpareFrames {
    std::array<void*, kFrameClasses> bySize{};
};
SpareFrames* MakeSpareFrames();
SpareFrames& Spare() {
    static SpareFrames* spare = MakeSpareFrames();
    return *spare;
}
// Every class holds at least one grain, room for the link.
std::size_t FrameClass(std::size_t size) { return std::max<std::size_t>(1, (size + kFrameGrain - 1) / kFrameGrain); }

// A few frames of each common size are made at once, so that the first sequences of a kind to
// run at the same time in play (a wall climb, a kit's recycling) find theirs ready.
SpareFrames* MakeSpareFrames() {
    constexpr std::size_t kReadyClasses = 16;  // frames up to 1 KiB
    constexpr int kReadyPerClass = 8;
    auto* spare = new SpareFrames();
    for (std::size_t c = 1; c <= kReadyClasses; ++c)
        for (int i = 0; i < kReadyPerClass; ++i) {
            void* frame = ::operator new(c * kFrameGrain);
            *static_cast<void**>(frame) = spare->bySize[c];
            spare->bySize[c] = frame;
        }
    return spare;
}

// Under AddressSanitizer a kept frame is poisoned, so a sequence used after its end is still
// caught although its memory was not freed. The link word stays readable: the leak checker
// follows it to the frames further down the list.
#if defined(__SANITIZE_ADDRESS__)
void Poison(void* frame, std::size_t bytes) {
    __asan_poison_memory_region(static_cast<char*>(frame) + sizeof(void*), bytes - sizeof(void*));
}
void Unpoison(void* frame, std::size_t bytes) { __asan_unpoison_memory_region(frame, bytes); }
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
#endif
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) return ::operator new(size);
    void*& head = Spare().bySize[c];
    if (void* frame = head) {
        Unpoison(frame, c * kFrameGrain);
        head = *static_cast<void**>(frame);
        return frame;
    }
    return ::operator new(c * kFrameGrain);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c < kFrameClasses) {
        void*& head = Spare().bySize[c];
        *static_cast<void**>(frame) = head;
        head = frame;
        Poison(frame, c * kFrameGrain);
        return;
    }
    ::operator delete(frame);
}

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Timed sequence stopped by an exception: ") + e.what());
    } catch (...) {
        Debug::LogError("Timed sequence stopped by an unknown exception");
    }
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (auto outer = h.promise().continuation) {
        if (auto* t = Current()) t->current = outer;
        return outer;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::await_suspend(std::coroutine_handle<> outer) noexcept {
    h_.promise().continuation = outer;
    if (auto* t = Current()) t->current = h_;
    return h_;
}

void WaitNextFrame::await_suspend(std::coroutine_handle<>) const noexcept { SetWait(WaitKind::NextFrame); }
void WaitSeconds::await_suspend(std::coroutine_handle<>) const noexcept {
    SetWait(WaitKind::Seconds, Time::time + seconds);
}
void WaitRealSeconds::await_suspend(std::coroutine_handle<>) const noexcept {
    SetWait(WaitKind::RealSeconds, Time::unscaledTime + seconds);
}
void WaitUntil::await_suspend(std::coroutine_handle<>) noexcept { SetWait(WaitKind::Until, 0, std::move(predicate)); }
void WaitEndOfFrame::await_suspend(std::coroutine_handle<>) const noexcept { SetWait(WaitKind::EndOfFrame); }

// Room for a busy scene's sequences at once (a round runs a few dozen), made with the scheduler.
SequenceScheduler::SequenceScheduler() {
    constexpr int kReadyTasks = 64;
    tasks_.reserve(kReadyTasks);
    for (int i = 0; i < kReadyTasks; ++i) {
        Task* t = new Task;
        t->nextSpare = spare_;
        spare_ = t;
    }
}

SequenceScheduler::~SequenceScheduler() {
    StopEverything();
    for (Task* t : tasks_) delete t;
    while (Task* t = spare_) {
        spare_ = t->nextSpare;
        delete t;
    }
}

SequenceHandle SequenceScheduler::Start(Component* host, Sequence sequence) {
    if (!sequence.valid()) return {};
    Task* task = nullptr;
    if (!spare_) {
        task = new Task;
    } else {
        task = spare_;
        spare_ = task->nextSpare;
        *task = Task{};
    }
    task->id = nextId_++;
    task->host = host;
    task->root = sequence.Release();
    task->current = task->root;
    if (host) ++host->runningSequences_;
    tasks_.push_back(task);
    // The first step may end the sequence (or stop its host): keep the task until we have read it.
    const SequenceHandle handle{task->id};
    ++iterating_;
    Resume(*task);
    const bool finished = task->finished;
    --iterating_;
    if (!iterating_ && dirty_) Compact();
    return finished ? SequenceHandle{} : handle;
}

void SequenceScheduler::Resume(Task& task) {
    task.wait = WaitKind::None;
    task.predicate = nullptr;
    task.lastFrame = Time::frameCount;
    task.running = true;
    task.outer = gRunning;
    gRunning = &task;
    task.current.resume();
    gRunning = task.outer;
    task.outer = nullptr;
    task.running = false;
    // Done, or stopped from inside its own step.
    if (task.finished || task.root.done()) Finish(task);
}

void SequenceScheduler::Finish(Task& task) {
    if (!task.finished) {
        task.finished = true;
        if (task.host) --task.host->runningSequences_;
        task.host = nullptr;  // the host may be on its way out
        dirty_ = true;
    }
    if (task.running) return;  // destroyed once it has suspended
    if (task.root) {
        auto root = std::exchange(task.root, {});
        root.destroy();  // runs the destructors of its locals, nested sequences included
    }
    task.predicate = nullptr;
    if (!iterating_) Compact();
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (!handle) return;
    for (Task* t : tasks_)
        if (t->id == handle.id) {
            if (!t->finished) Finish(*t);
            return;
        }
}

void SequenceScheduler::StopAll(const Component* host) {
    if (!host || host->runningSequences_ == 0) return;
    ++iterating_;
    for (size_t i = 0; i < tasks_.size(); ++i)
        if (tasks_[i]->host == host) Finish(*tasks_[i]);
    --iterating_;
    if (!iterating_ && dirty_) Compact();
}

void SequenceScheduler::StopEverything() {
    ++iterating_;
    for (size_t i = 0; i < tasks_.size(); ++i)
        Finish(*tasks_[i]);
    --iterating_;
    if (!iterating_) Compact();
}

bool SequenceScheduler::IsRunning(SequenceHandle handle) const {
    for (const Task* t : tasks_)
        if (t->id == handle.id) return !t->finished;
    return false;
}

void SequenceScheduler::Step() {
    ++iterating_;
    const int frame = Time::frameCount;
    // Sequences started during this pass took their first step already; size is read each time
    // but lastFrame keeps them from stepping twice.
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task& t = *tasks_[i];
        if (t.finished || t.running || t.lastFrame >= frame) continue;
        bool ready = false;
        switch (t.wait) {
            case WaitKind::None:
            case WaitKind::NextFrame: ready = true; break;
            case WaitKind::Seconds: ready = Time::time >= t.until; break;
            case WaitKind::RealSeconds: ready = Time::unscaledTime >= t.until; break;
            case WaitKind::Until: ready = !t.predicate || t.predicate(); break;
            case WaitKind::EndOfFrame: break;
        }
        // A predicate may have stopped this very task.
        if (ready && !t.finished) Resume(t);
    }
    --iterating_;
    if (dirty_) Compact();
}

void SequenceScheduler::StepEndOfFrame() {
    ++iterating_;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        Task& t = *tasks_[i];
        if (!t.finished && !t.running && t.wait == WaitKind::EndOfFrame) {
            Resume(t);
            t.lastFrame = Time::frameCount;
        }
    }
    --iterating_;
    if (dirty_) Compact();
}

size_t SequenceScheduler::Count() const {
    return static_cast<size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const Task* t) { return !t->finished; }));
}

void SequenceScheduler::Compact() {
    if (iterating_) return;
    auto it = std::remove_if(tasks_.begin(), tasks_.end(), [this](Task* t) {
        if (!t->finished || t->running || t->root) return false;
        t->predicate = nullptr;
        t->nextSpare = spare_;
        spare_ = t;
        return true;
    });
    tasks_.erase(it, tasks_.end());
    dirty_ = false;
}

}  // namespace tw
