#pragma once

#include <memory>
#include <string>

namespace engine {

// A plain web request. This build talks to no server: a request completes on a frame after the
// one that sent it, successfully while the device is online (Platform::internetReachable(),
// which `net` and `--offline` steer) and with a network error otherwise. Only http and https
// addresses are requested; any other fails at once with an error.
//
// Poll isDone() once per frame (a timed routine's WaitUntil); the outcome is fixed the first
// time the request is seen done, so a change of reachability afterwards does not alter it.
class WebRequest {
  public:
    static std::shared_ptr<WebRequest> Get(std::string url);

    const std::string& url() const { return url_; }
    bool isDone() const;
    // Valid once isDone(): the request did not complete (no network, bad address).
    bool isNetworkError() const;
    const std::string& error() const;  // empty when it succeeded or is still running

    explicit WebRequest(std::string url);

  private:
    void Settle() const;

    std::string url_;
    long long sentFrame_ = 0;  // Time::frameCount() when sent
    mutable bool settled_ = false;
    mutable std::string error_;
};

}  // namespace engine
