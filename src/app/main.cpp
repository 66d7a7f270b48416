/*
 * Starts the game with the desktop's notifications plugged in.
 */
#include "app/desktop_notifications.h"
#include "app/game_app.h"

// RunGame's result becomes the process exit code.
int main(int argc, char** argv) { return RunGame(argc, argv, {MakeDesktopNotificationPresenter}); }
