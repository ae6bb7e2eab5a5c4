#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast event. Raise calls the subscribers present when it began, in the order they
// subscribed; subscribing or unsubscribing during a raise affects later raises only.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Subscription = uint64_t;  // 0 is never issued

    Subscription Subscribe(Handler handler) {
        const Subscription id = ++lastId_;
        handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    void Unsubscribe(Subscription id) {
        handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                       [id](const auto& h) { return h.first == id; }),
                        handlers_.end());
    }
    void Raise(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& [id, h] : snapshot)
            if (h) h(args...);
    }
    size_t subscriberCount() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

  private:
    std::vector<std::pair<Subscription, Handler>> handlers_;
    Subscription lastId_ = 0;
};

}  // namespace engine
