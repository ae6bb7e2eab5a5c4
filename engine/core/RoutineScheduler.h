#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, UISeconds, Frame, Until, Child };
    Kind kind = Kind::None;
    // Seconds: resume once the scaled clock reaches it; UISeconds: once the UI clock does.
    int64_t dueTick = 0;
    int64_t suspendFrame = 0;         // never resume in the frame that suspended
    std::function<bool()> predicate;  // Until
    RoutineId child = 0;              // Child
};

struct RoutineEntry {
    RoutineId id = 0;
    Behaviour* owner = nullptr;  // routines end before their owner can go away
    std::string name;
    Routine::Handle handle;
    RoutineWait wait;
    RoutineId waitingParent = 0;  // a routine suspended in Run(this one), resumed when it ends
    bool stopped = false;
    bool finished = false;
    int running = 0;  // > 0 while its code is executing (possibly nested)
};

// Runs timed routines in the order they were started. Routines due at the same moment resume in
// start order, so runs are repeatable.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();

    RoutineId Start(Behaviour& owner, const std::string& name, Routine routine);
    void Stop(RoutineId id);
    void StopByName(const Behaviour& owner, const std::string& name);
    void StopAll(const Behaviour& owner);
    void StopEverything();
    bool IsRunning(RoutineId id) const;
    size_t activeCount() const;
    // Run(child): `parent` resumes in the same step in which the child ends.
    void WaitForChild(RoutineEntry& parent, RoutineId child);

    // Resumes every routine whose wait is over. Routines started during the pass begin on
    // their own (up to the first wait) and are considered from the next pass on.
    void ResumeDue();

    // The routine whose code is running now, or null.
    RoutineEntry* current() const { return current_; }

  private:
    bool IsDue(RoutineEntry& e);
    void Step(RoutineEntry& e);
    void ResumeWaitingParent(const RoutineEntry& child);
    void Release(RoutineEntry& e);
    void Compact();

    std::vector<std::unique_ptr<RoutineEntry>> entries_;  // start order
    std::unordered_map<RoutineId, RoutineEntry*> byId_;
    RoutineId nextId_ = 1;
    RoutineEntry* current_ = nullptr;
    bool needsCompact_ = false;
};

}  // namespace engine
