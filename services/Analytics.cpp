/*
 * Turns each custom event into one "analytics" record on the event stream and counts it in a
 * process-wide total that Reset sets back to zero.
 */
#include "services/Analytics.h"

#include "engine/core/EventStream.h"

namespace services {

namespace {
int sent = 0;
}

void Analytics::CustomEvent(const std::string& name, const engine::EventValue::Fields& parameters) {
    ++sent;
    engine::EventStream::Emit("analytics",
                              {{"name", name}, {"params", engine::EventValue::Object(parameters)}});
}

int Analytics::sentCount() {
    return sent;
}
void Analytics::Reset() {
    sent = 0;
}

}  // namespace services
