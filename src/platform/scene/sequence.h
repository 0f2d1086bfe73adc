#pragma once
// Timed sequences: C++20 coroutines hosted by a Behaviour.
//
//   Sequence Blink(Ref<GameObject> target, float every) {
//       while (target) { target->SetActive(!target->activeSelf()); co_await WaitSeconds{every}; }
//   }
//   StartCoroutine(Blink(obj, 0.5f));
//
// Write sequences as functions (or member functions) taking their inputs BY VALUE: parameters are
// copied into the coroutine. A capturing lambda that is itself a coroutine dangles once the
// lambda object dies; wrap such lambdas with HostLambda(...) instead, which keeps the lambda alive
// inside the sequence.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace tw {

class Component;

struct SequenceHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

class [[nodiscard]] Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        std::coroutine_handle<> continuation;  // the sequence awaiting this one, if nested
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames of ended sequences are kept by size and reused: a game starts sequences every
        // few frames, and a new frame each time would allocate.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a sequence inside another runs it to its end as part of the outer one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> outer) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Sequence(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Awaitables.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitSeconds {  // scaled game time
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitRealSeconds {  // unscaled time
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
struct WaitUntil {  // checked once per frame, from the next frame on
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
};
struct WaitEndOfFrame {  // after LateUpdate, in this frame
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

namespace detail {
template <class F>
Sequence RunHeldLambda(F f) {
    co_await f();
}
}  // namespace detail

// Turns a lambda returning a Sequence (it may capture) into a Sequence that owns the lambda.
template <class F>
Sequence HostLambda(F f) {
    return detail::RunHeldLambda(std::move(f));
}

// Runs the sequences of one scene.
class SequenceScheduler {
public:
    SequenceScheduler();
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    SequenceHandle Start(Component* host, Sequence sequence);  // runs the first step now
    void Stop(SequenceHandle handle);
    void StopAll(const Component* host);
    void StopEverything();
    bool IsRunning(SequenceHandle handle) const;

    void Step();            // after Update: every sequence whose wait is over takes one step
    void StepEndOfFrame();  // sequences waiting for the end of the frame
    size_t Count() const;

    struct Task;

private:
    void Resume(Task& task);
    void Finish(Task& task);
    void Compact();

    std::vector<Task*> tasks_;
    Task* spare_ = nullptr;  // ended tasks, reused by the next Start (linked through the tasks)
    uint64_t nextId_ = 1;
    int iterating_ = 0;
    bool dirty_ = false;
};

}  // namespace tw
