#pragma once
// The program's parameterless notification: Add a listener, keep its token, Remove it by that token,
// Invoke to call every listener. The joystick's OnPointerDownEvent and OnPointerUpEvent are of this type.

#include "engine/core/signal.h"

namespace engine {

using SimpleEvent = Signal<>;

}  // namespace engine
