/*
 * Saves the current context and installs another; destruction hands the saved one to
 * RestoreCurrent, which copes if its runtime died.
 */
#include "engine/core/runtime_scope.h"

#include "engine/core/detail/runtime_context.h"
#include "engine/core/runtime.h"

namespace engine {

RuntimeScope::RuntimeScope(Runtime& runtime) : previous(detail::CurrentContext()) {
    detail::SetCurrentContext(&runtime.context);
}

RuntimeScope::~RuntimeScope() {
    Runtime::RestoreCurrent(previous);
}

}  // namespace engine
