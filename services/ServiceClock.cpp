/*
 * Keeps one queue of timers and pending loads and runs the due ones from Pump. After and StartLoad
 * add entries and make sure a pump object exists; Cancel removes them by id. Pump first collects
 * what is due, then looks each entry up again by id, because the callbacks may change the queue
 * while it works.
 */
#include "services/ServiceClock.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "services/AdControl.h"
#include "services/AdScreenView.h"
#include "services/ServicePump.h"

namespace services {

namespace {
// A timer or a load: isLoad decides whether fn or done is set and called. The network, kind and
// retryWhileEmpty count for loads only.
struct Entry {
    ServiceClock::TimerId id = 0;
    bool isLoad = false;
    int64_t dueTick = 0;  // timers: when it runs; loads: when Auto fills / Empty gives up
    AdNetwork network = AdNetwork::Admob;
    AdKind kind = AdKind::Interstitial;
    bool retryWhileEmpty = false;
    std::function<void()> fn;
    std::function<void(bool)> done;
};

struct State {
    std::vector<Entry> entries;  // start order
    ServiceClock::TimerId nextId = 1;
    engine::Ref<engine::GameObject> pump;
};
// Never destroyed: stand-in objects held in other statics cancel their loads from their
// destructors at exit, whatever the order in which statics go.
State& state = *new State;

// Catches non-standard exceptions too; one that escaped would end the pump and leave the remaining
// due entries for a later one.
template <class F>
void RunGuarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Ad services: a notification failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("Ad services: a notification failed");
    }
}
}  // namespace

int64_t ServiceClock::now() {
    return engine::Time::TicksFor(engine::Time::realtimeSinceStartup());
}

void ServiceClock::EnsurePump() {
    // With no world the entry is queued all the same, and a later call makes the pump object once
    // there is a world.
    if (state.pump || !engine::World::HasCurrent()) return;
    engine::GameObject& obj = engine::CreateGameObject("Ad Services");
    obj.SetRunsWhilePaused(true);  // the networks' clock runs while an ad covers the game
    obj.AddComponent<ServicePump>();
    obj.AddComponent<AdScreenView>();
    engine::DontDestroyOnLoad(obj);
    state.pump = &obj;
}

ServiceClock::TimerId ServiceClock::After(double seconds, std::function<void()> fn) {
    EnsurePump();
    Entry e;
    e.id = state.nextId++;
    // A negative delay counts as zero, which means the next pump and not a call from inside After.
    e.dueTick = now() + engine::Time::TicksFor(std::max(0.0, seconds));
    e.fn = std::move(fn);
    state.entries.push_back(std::move(e));
    return state.entries.back().id;
}

ServiceClock::TimerId ServiceClock::StartLoad(AdNetwork network, AdKind kind, double delaySeconds,
                                              bool retryWhileEmpty,
                                              std::function<void(bool)> done) {
    EnsurePump();
    Entry e;
    e.id = state.nextId++;
    e.isLoad = true;
    e.dueTick = now() + engine::Time::TicksFor(std::max(0.0, delaySeconds));
    e.network = network;
    e.kind = kind;
    e.retryWhileEmpty = retryWhileEmpty;
    e.done = std::move(done);
    state.entries.push_back(std::move(e));
    return state.entries.back().id;
}

void ServiceClock::Cancel(TimerId id) {
    if (id == 0) return;
    std::erase_if(state.entries, [id](const Entry& e) { return e.id == id; });
}

void ServiceClock::Pump() {
    const int64_t t = now();
    // Decide first, run after: a callback may start or cancel entries.
    struct Due {
        int64_t at;
        TimerId id;
        bool filled;
    };
    std::vector<Due> due;
    for (const Entry& e : state.entries) {
        if (!e.isLoad) {
            if (t >= e.dueTick) due.push_back({e.dueTick, e.id, true});
            continue;
        }
        switch (AdControl::fill(e.network, e.kind)) {
            case FillMode::Ready:
                // A load filled ahead of time sorts by this pump's time: at tick 100, one due at
                // 160 gets 100 and runs after a timer due at 90. One already overdue keeps its own
                // due time.
                due.push_back({std::min(t, e.dueTick), e.id, true});
                break;
            case FillMode::Auto:
                if (t >= e.dueTick) due.push_back({e.dueTick, e.id, true});
                break;
            case FillMode::Empty:
                // A retrying load gets no answer here and stays queued. Its due time is kept, so
                // once that has passed, a switch to Auto fills it at the next pump.
                if (!e.retryWhileEmpty && t >= e.dueTick) due.push_back({e.dueTick, e.id, false});
                break;
        }
    }
    // Ids grow in start order and break ties: entries (due 90, id 7), (90, 5) and (80, 9) run as
    // 9, 5, 7.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.at != b.at ? a.at < b.at : a.id < b.id;
    });
    for (const Due& d : due) {
        auto it = std::find_if(state.entries.begin(), state.entries.end(),
                               [&](const Entry& e) { return e.id == d.id; });
        if (it == state.entries.end()) continue;  // cancelled by an earlier callback
        // Moved out and erased before the call, since a callback that adds or cancels entries
        // would invalidate the iterator. Entries it adds are not in the due list and wait for the
        // next pump, even with no delay.
        Entry e = std::move(*it);
        state.entries.erase(it);
        if (e.isLoad)
            RunGuarded([&] { e.done(d.filled); });
        else
            RunGuarded([&] { e.fn(); });
    }
}

size_t ServiceClock::pendingCount() {
    return state.entries.size();
}

void ServiceClock::Reset() {
    // Pending callbacks are dropped without being run, and ids start from 1 again.
    state = State{};
}

}  // namespace services
