// FNV-1a against the published test values, so every name hash and file hash built on it stays the same.

#include "engine/core/fnv_hash.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FnvHash, GivesThePublishedValuesAndFoldsInPieces) {
    struct Case {
        const char* bytes;
        uint32_t hash32;
        uint64_t hash64;
    };
    const Case cases[] = {
        {"", 0x811c9dc5u, 0xcbf29ce484222325ull},
        {"a", 0xe40c292cu, 0xaf63dc4c8601ec8cull},
        {"foobar", 0xbf9cf968u, 0x85944171f73967e8ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Fnv1a32(c.bytes), c.hash32);
        EXPECT_EQ(Fnv1a64(c.bytes), c.hash64);
    }
    EXPECT_EQ(Fnv1a64("bar", Fnv1a64("foo")), Fnv1a64("foobar"));
    EXPECT_EQ(Fnv1a32("bar", Fnv1a32("foo")), Fnv1a32("foobar"));
    // Bytes above 127 count as unsigned.
    EXPECT_EQ(Fnv1a32("\xff"), (kFnv32Basis ^ 0xffu) * 16777619u);
    static_assert(Fnv1a32("a") == 0xe40c292cu, "usable at compile time");
}

}  // namespace
}  // namespace engine
