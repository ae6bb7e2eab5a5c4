/*
 * Settles a request without any traffic: a bad address fails in the constructor, and otherwise the
 * first query on a later frame reads reachability once and keeps the result.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace engine {

namespace {
bool IsWebAddress(const std::string& url) {
    std::string head = url.substr(0, std::min<size_t>(url.size(), 8));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return head.rfind("https://", 0) == 0 || head.rfind("http://", 0) == 0;
}
}  // namespace

WebRequest::WebRequest(std::string url) : url_(std::move(url)), sentFrame_(Time::frameCount()) {
    if (!IsWebAddress(url_)) {
        settled_ = true;
        error_ = "not a web address: '" + url_ + "'";
    }
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_shared<WebRequest>(std::move(url));
}

bool WebRequest::isDone() const {
    if (settled_) return true;
    // A request sent in frame 10 is pending throughout frame 10 and can settle from 11 on.
    if (Time::frameCount() <= sentFrame_) return false;  // never within the sending frame
    Settle();
    return true;
}

void WebRequest::Settle() const {
    if (settled_) return;
    settled_ = true;
    if (!Platform::internetReachable())
        error_ = "cannot reach " + url_ + ": no internet connection";
}

bool WebRequest::isNetworkError() const {
    return isDone() && !error_.empty();
}

const std::string& WebRequest::error() const {
    // Called for its effect: it may settle the request and fill error_.
    isDone();
    return error_;
}

}  // namespace engine
