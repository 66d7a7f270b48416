#pragma once
// The engine's widget side, for views, the engine's own sources and tests: the overlay, the
// dialogs' stack, widget look-up and hit testing with their types complete. Rule code includes
// platform/engine.h alone and cannot see this folder.
#include "platform/engine.h"
#include "platform/modal_stack.h"
#include "platform/scene.h"
#include "platform/widgets.h"
