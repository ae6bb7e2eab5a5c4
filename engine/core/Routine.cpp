#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace {
// How an error names a routine: by the name it was started with.
const char* RoutineLabel(const RoutineEntry& e) {
    return e.name.empty() ? "routine" : e.name.c_str();
}

RoutineEntry& EntryOf(Routine::Handle h) {
    RoutineEntry* e = h.promise().entry;
    HH_ASSERT(e != nullptr,
              "a routine awaited outside the scheduler; start it with StartCoroutine");
    return *e;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    RoutineEntry& e = EntryOf(h);
    e.wait = {};
    e.wait.kind = RoutineWait::Kind::Seconds;
    e.wait.dueTick = Time::ticks() + Time::TicksFor(seconds);
    e.wait.suspendFrame = Time::frameCount();
}

void WaitForUISeconds::await_suspend(Routine::Handle h) const {
    RoutineEntry& e = EntryOf(h);
    e.wait = {};
    e.wait.kind = RoutineWait::Kind::UISeconds;
    e.wait.dueTick = Time::uiTicks() + Time::TicksFor(seconds);
    e.wait.suspendFrame = Time::frameCount();
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineEntry& e = EntryOf(h);
    e.wait = {};
    e.wait.kind = RoutineWait::Kind::Frame;
    e.wait.suspendFrame = Time::frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineEntry& e = EntryOf(h);
    e.wait = {};
    e.wait.kind = RoutineWait::Kind::Until;
    e.wait.predicate = std::move(predicate);
    e.wait.suspendFrame = Time::frameCount();
}

bool Run::await_suspend(Routine::Handle h) {
    RoutineEntry& e = EntryOf(h);
    if (e.stopped) return true;  // stopped by its own code: start nothing, end at this wait
    RoutineScheduler& s = World::Current().scheduler();
    const RoutineId child_id = s.Start(*e.owner, {}, std::move(child));
    if (!s.IsRunning(child_id)) return false;  // finished in its first step: go straight on
    s.WaitForChild(e, child_id);
    return true;
}

// ---------------------------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineId RoutineScheduler::Start(Behaviour& owner, const std::string& name, Routine routine) {
    if (!routine.valid()) return 0;
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->name = name;
    entry->handle = routine.Release();
    entry->handle.promise().entry = entry.get();
    RoutineEntry& e = *entry;
    byId_[e.id] = &e;
    entries_.push_back(std::move(entry));
    Step(e);  // run to the first wait at once
    return e.id;
}

void RoutineScheduler::WaitForChild(RoutineEntry& parent, RoutineId child) {
    parent.wait = {};
    parent.wait.kind = RoutineWait::Kind::Child;
    parent.wait.child = child;
    parent.wait.suspendFrame = Time::frameCount();
    if (auto it = byId_.find(child); it != byId_.end()) it->second->waitingParent = parent.id;
}

void RoutineScheduler::Release(RoutineEntry& e) {
    if (e.running > 0) return;  // destroyed when its code returns to the scheduler
    if (e.handle) {
        e.handle.destroy();
        e.handle = {};
    }
    needsCompact_ = true;
}

void RoutineScheduler::Stop(RoutineId id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    RoutineEntry& e = *it->second;
    if (e.stopped || e.finished) return;
    e.stopped = true;
    Release(e);
}

void RoutineScheduler::StopByName(const Behaviour& owner, const std::string& name) {
    for (auto& e : entries_)
        if (e->owner == &owner && !e->stopped && !e->finished && e->name == name) Stop(e->id);
}

void RoutineScheduler::StopAll(const Behaviour& owner) {
    for (auto& e : entries_)
        if (e->owner == &owner && !e->stopped && !e->finished) Stop(e->id);
}

void RoutineScheduler::StopEverything() {
    for (auto& e : entries_)
        if (!e->stopped && !e->finished) Stop(e->id);
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    auto it = byId_.find(id);
    return it != byId_.end() && !it->second->stopped && !it->second->finished;
}

size_t RoutineScheduler::activeCount() const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (!e->stopped && !e->finished) ++n;
    return n;
}

bool RoutineScheduler::IsDue(RoutineEntry& e) {
    const RoutineWait& w = e.wait;
    if (Time::frameCount() <= w.suspendFrame) return false;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame:
            return true;
        case RoutineWait::Kind::Seconds:
            return Time::ticks() >= w.dueTick;
        case RoutineWait::Kind::UISeconds:
            return Time::uiTicks() >= w.dueTick;
        case RoutineWait::Kind::Until: {
            // The condition is part of the routine: if it throws, the routine ends as it would
            // on an exception in its own code, instead of failing again every frame.
            try {
                return !w.predicate || w.predicate();
            } catch (const std::exception& ex) {
                World::ReportException(*e.owner, RoutineLabel(e), ex.what());
            } catch (...) {
                World::ReportException(*e.owner, RoutineLabel(e), "unknown exception");
            }
            Stop(e.id);
            return false;
        }
        case RoutineWait::Kind::Child:
            return !IsRunning(w.child);
    }
    return false;
}

void RoutineScheduler::Step(RoutineEntry& e) {
    RoutineEntry* previous = current_;
    current_ = &e;
    ++e.running;
    e.wait = {};
    e.handle.resume();
    --e.running;
    current_ = previous;

    if (e.handle.done()) {
        if (auto error = e.handle.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& ex) {
                World::ReportException(*e.owner, RoutineLabel(e), ex.what());
            } catch (...) {
                World::ReportException(*e.owner, RoutineLabel(e), "unknown exception");
            }
        }
        e.finished = true;
        Release(e);
        ResumeWaitingParent(e);
    } else if (e.stopped) {
        Release(e);  // stopped by its own code; free it now that it has suspended
    }
}

void RoutineScheduler::ResumeWaitingParent(const RoutineEntry& child) {
    // The parent goes on at once, as if the child's code had been its own: a chain of nested
    // waits adds up to exactly the sum of its waits, with no frame lost per level.
    auto it = byId_.find(child.waitingParent);
    if (it == byId_.end()) return;
    RoutineEntry& parent = *it->second;
    if (parent.stopped || parent.finished || parent.running > 0) return;
    if (parent.wait.kind != RoutineWait::Kind::Child || parent.wait.child != child.id) return;
    Step(parent);
}

void RoutineScheduler::ResumeDue() {
    // Index loop up to the count at the start: routines started during the pass are appended
    // and wait for the next pass; entries are only removed by Compact, after the pass.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *entries_[i];
        if (e.stopped || e.finished || e.running > 0) continue;
        if (IsDue(e) && !e.stopped) Step(e);
    }
    if (needsCompact_) Compact();
}

void RoutineScheduler::Compact() {
    if (current_) return;  // never while a routine's code is on the stack
    needsCompact_ = false;
    std::erase_if(entries_, [this](const std::unique_ptr<RoutineEntry>& e) {
        if ((e->stopped || e->finished) && e->running == 0) {
            if (e->handle) e->handle.destroy();
            byId_.erase(e->id);
            return true;
        }
        return false;
    });
}

}  // namespace engine
