#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

using RoutineId = uint64_t;  // 0 names no routine

struct RoutineEntry;

// A timed routine: a C++20 coroutine owned by a behaviour and resumed by the world once per
// frame, after Update. Write it as a member function returning Routine and start it with
// Behaviour::StartCoroutine. Inside, wait with
//   co_await WaitForSeconds(s);   // game clock, scaled; at least until the next frame
//   co_await WaitForUISeconds(s); // the UI clock: the game clock without the game speed
//   co_await NextFrame();
//   co_await WaitUntil([&] { return ...; });   // tested once per frame
//   co_await Run(OtherRoutine());               // start another and wait for it to end
class Routine {
  public:
    struct promise_type {
        RoutineEntry* entry = nullptr;  // set when the scheduler takes the routine
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over; the caller becomes its owner.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

  private:
    Handle handle_;
};

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// For menus and panels over a level that the player's game speed slows (Time::uiTime).
struct WaitForUISeconds {
    explicit WaitForUISeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Starts `child` on the same behaviour and waits for it to end. The child is a routine of its
// own: stopping the waiting parent leaves it running.
struct Run {
    explicit Run(Routine r) : child(std::move(r)) {}
    Routine child;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
