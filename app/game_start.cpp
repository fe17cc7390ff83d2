#include "app/game_start.h"

#include "platform/engine.h"
#include "platform/notifications.h"

namespace app {

void ApplyStartOptions(const Options& options) {
    engine::Application::SetMobilePlatform(options.mobile);
    if (!options.openedFromNotification.empty()) engine::LaunchIntent::OpenedFromNotification(options.openedFromNotification);
}

}  // namespace app
