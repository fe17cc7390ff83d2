/*
 * Looks the address up in the project settings on each call; a missing or non-string entry gives
 * an empty string.
 */
#include "core/privacy_policy_link.h"

#include "platform/engine.h"
#include "platform/json.h"

std::string PrivacyPolicyLink() {
    const engine::Json& settings = engine::Runtime::Current().projectSettings();
    if (!settings.is_object()) return {};
    const auto found = settings.find("privacyPolicyLink");
    return found != settings.end() && found->is_string() ? found->get<std::string>() : std::string();
}
