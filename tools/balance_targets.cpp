/*
 * Exposes the four bot bands as named fields and finds one by exact bot name, so a new bot needs a
 * line in both methods.
 */
#include "tools/balance_targets.h"

#include "engine/core/reflect.h"

namespace tools {

void BalanceTargets::Reflect(engine::FieldVisitor& visitor) {
    visitor.Field("careful", careful);
    visitor.Field("reckless", reckless);
    visitor.Field("idle", idle);
    visitor.Field("timid", timid);
}

glm::vec2 BalanceTargets::BandOf(std::string_view bot) const {
    if (bot == "careful")
        return careful;
    if (bot == "reckless")
        return reckless;
    if (bot == "idle")
        return idle;
    if (bot == "timid")
        return timid;
    return kNoTarget;
}

}  // namespace tools
