#pragma once

// Starts the program: options, the engine with its backend, the screens, then the
// window loop, a script on the virtual clock or a screenshot.
int RunGame(int argc, char** argv);
