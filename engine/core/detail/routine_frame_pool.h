#pragma once
// Internal: the memory of routine frames (a coroutine's locals and state), kept for reuse. A routine
// started during a race (a punch, a stone pose, a recovery) then takes a frame that an ended one left
// behind instead of a fresh heap allocation. Per thread, as routines run on the thread that started them.

#include <cstddef>

namespace engine::detail {

void* AllocateRoutineFrame(std::size_t size);
void FreeRoutineFrame(void* frame, std::size_t size) noexcept;

}  // namespace engine::detail
