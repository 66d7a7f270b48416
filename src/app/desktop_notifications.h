#pragma once
#include <memory>
#include <string>

#include "platform/services/local_notifications.h"

// The desktop's notification service (libnotify over D-Bus), for the reminders that fall due
// while the game runs. Only the program links it: the tests and the headless runs keep the
// schedule file alone. `assetsPath` is where the reminders' icons are.
std::unique_ptr<engine::NotificationPresenter> MakeDesktopNotificationPresenter(const std::string& assetsPath);
