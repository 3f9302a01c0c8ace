#pragma once
// The program's parameterless notification, as the UI controls know it: Add a listener, keep its token,
// Remove it by that token, Invoke to call every listener. It is the core's Signal without arguments.

#include "engine/core/signal.h"
