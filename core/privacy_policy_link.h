// The maker's privacy-policy page, from the project settings' "privacyPolicyLink" (empty when
// the settings have none), so the address is configuration rather than code.
#pragma once

#include <string>

std::string PrivacyPolicyLink();
