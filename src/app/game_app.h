#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {
class NotificationPresenter;
}

// What only the program itself brings to the window: the desktop's notification service
// (the tests run the game without it).
struct DesktopParts {
    std::function<std::unique_ptr<engine::NotificationPresenter>(const std::string& assetsPath)> notifications;
};

// Starts the program: options, the engine with its backend, the screens, then the
// window loop, a script on the virtual clock or a screenshot.
int RunGame(int argc, char** argv, const DesktopParts& desktop = {});

// The lock file in the data folder held while the game runs (an advisory lock): a second
// copy on the same folder is refused with exit code 3. A data folder that cannot be made or
// written (read-only, full, a folder named like the lock) is refused with exit code 4.
inline constexpr const char* kDataFolderLockFile = "colony.lock";
// Written and removed at start to learn that the folder takes new files.
inline constexpr const char* kDataFolderWriteCheckFile = "colony.lock.check";
