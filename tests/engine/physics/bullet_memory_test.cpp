// Bullet out of memory: its allocator hands it no null pointer to write through, but fails the way every
// other allocation of the game does, so the game can say so and stop.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

TEST(BulletMemory, AnAllocationThatCannotBeMadeThrowsInsteadOfReturningNull) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer stops the process at an impossible allocation before malloc fails";
#else
    // Far more than any machine has: malloc fails.
    constexpr size_t kImpossible = std::numeric_limits<size_t>::max() / 4;
    EXPECT_THROW(btAlignedAlloc(kImpossible, 16), std::bad_alloc);
    // Bullet's own objects come through the same allocator.
    void* memory = btAlignedAlloc(64, 16);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % 16, 0u);
    btAlignedFree(memory);
    // And a world still builds with it.
    PhysicsWorld world;
    EXPECT_EQ(world.Gravity(), PhysicsWorld::kDefaultGravity);
#endif
}

}  // namespace
}  // namespace engine
