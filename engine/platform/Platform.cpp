/*
 * Holds the app's view of the device in one file-level State that the static methods read and
 * change. Links and quit requests leave as events on the EventStream. The device clock is computed
 * on each read from either the wall clock or a pinned start, plus an offset that
 * AdvanceDeviceClock accumulates.
 */
#include "engine/platform/Platform.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <set>

#include "engine/core/Check.h"
#include "engine/core/EventStream.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// The initial values here are also what Reset returns to.
struct State {
    std::string appId = "com.vantoro.hollowhouse";
    std::string product = "Hollow House";
    std::string version = HH_VERSION;
    bool quit = false;
    bool online = true;
    bool neverSleeps = false;
    int quality = 3;
    int64_t clockOffsetTicks = 0;
    bool clockPinned = false;
    int64_t pinnedTicks = 0;  // the device clock at launch when pinned
};
State state;

// Ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

std::string SchemeOf(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = url.substr(0, colon);
    for (char c : scheme)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'))
            return {};
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}
}  // namespace

// Replaces the identifier and version only; the product name keeps its default.
void Platform::Configure(std::string id, std::string version) {
    state.appId = std::move(id);
    state.version = std::move(version);
}
const std::string& Platform::applicationIdentifier() {
    return state.appId;
}
const std::string& Platform::productName() {
    return state.product;
}
const std::string& Platform::version() {
    return state.version;
}

bool Platform::IsUrlAllowed(const std::string& url) {
    static const std::set<std::string> kSchemes{"https", "http", "mailto", "market"};
    const std::string scheme = SchemeOf(url);
    // Line breaks are refused anywhere in the link, even under an allowed scheme.
    return !scheme.empty() && kSchemes.contains(scheme) &&
           url.find_first_of("\r\n") == std::string::npos;
}

bool Platform::OpenURL(const std::string& url) {
    HH_CHECK_RETURN(IsUrlAllowed(url), false,
                    "Refused to open the link '" + url + "': its scheme is not allowed");
    EventStream::Emit("url", {{"url", url}});
    return true;
}

void Platform::Quit() {
    // Repeated calls emit one event, until ClearQuitRequest or Reset lowers the flag.
    if (!state.quit) EventStream::Emit("quit");
    state.quit = true;
}
bool Platform::quitRequested() {
    return state.quit;
}
void Platform::ClearQuitRequest() {
    state.quit = false;
}

bool Platform::internetReachable() {
    return state.online;
}
void Platform::SetInternetReachable(bool r) {
    state.online = r;
}

void Platform::SetScreenNeverSleeps(bool n) {
    state.neverSleeps = n;
}
bool Platform::screenNeverSleeps() {
    return state.neverSleeps;
}

int Platform::qualityLevel() {
    return state.quality;
}
void Platform::SetQualityLevel(int level) {
    // The range matches the six entries of qualityNames, so the level can serve as an index into
    // them.
    state.quality = std::clamp(level, 0, 5);
}
const std::vector<std::string>& Platform::qualityNames() {
    static const std::vector<std::string> names{"Very Low", "Low",       "Medium",
                                                "High",     "Very High", "Ultra"};
    return names;
}

int64_t Platform::LocalDateTimeTicks() {
    if (state.clockPinned) {
        // Game ticks (1/6000 s) to 100 ns ticks.
        const int64_t ran = static_cast<int64_t>(Time::realtimeSinceStartup() * 1e7 + 0.5);
        return state.pinnedTicks + ran + state.clockOffsetTicks;
    }
    using namespace std::chrono;
    const auto now = system_clock::now();
    // A microsecond is ten ticks of 100 ns.
    const int64_t unixTicks = duration_cast<microseconds>(now.time_since_epoch()).count() * 10;
    // Local time: add the zone's offset from UTC at this moment.
    const std::time_t tt = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&tt, &local);
    // tm_gmtoff is in seconds east of UTC: at UTC+2, 7200 becomes 72,000,000,000 ticks.
    const int64_t offsetTicks = static_cast<int64_t>(local.tm_gmtoff) * 10'000'000LL;
    return kUnixEpochTicks + unixTicks + offsetTicks + state.clockOffsetTicks;
}

bool Platform::AdvanceDeviceClock(double seconds) {
    // The date-time type the ticks count in ends with the year 9999.
    constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999LL;
    const double ticks = seconds * 10'000'000.0;
    // Written as a negated comparison so that NaN is refused along with negative values. The room
    // left is measured from the current reading, offset included, which also stops infinity before
    // the cast below.
    if (!(ticks >= 0) || ticks > static_cast<double>(kMaxTicks - LocalDateTimeTicks()))
        return false;
    state.clockOffsetTicks += static_cast<int64_t>(ticks);
    return true;
}

int64_t Platform::deviceClockOffsetTicks() {
    return state.clockOffsetTicks;
}
void Platform::SetDeviceClockOffsetTicks(int64_t ticks) {
    // Replaces the offset, whereas AdvanceDeviceClock adds to it.
    state.clockOffsetTicks = ticks;
}
// An offset already set stays in force and is added on top of the pinned start.
void Platform::PinDeviceClock(int64_t ticks) {
    state.clockPinned = true;
    state.pinnedTicks = ticks;
}
bool Platform::deviceClockPinned() {
    return state.clockPinned;
}

void Platform::UnloadUnusedAssets() {}

void Platform::Reset() {
    // Besides the flags, this unpins the clock, clears its offset and undoes Configure, so the
    // identity must be configured again afterwards.
    state = State{};
}

}  // namespace engine
