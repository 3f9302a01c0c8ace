// The "is this the editor" flag: false unless a runtime is made for an editor, and it belongs to the
// runtime that is current.

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

namespace engine {
namespace {

TEST(EditorFlagTest, BelongsToTheCurrentRuntime) {
    ASSERT_FALSE(Runtime::HasCurrent());
    EXPECT_FALSE(Runtime::IsEditor());
    {
        const Runtime shipped;
        EXPECT_FALSE(Runtime::IsEditor());
    }
    RuntimeOptions options;
    options.isEditor = true;
    const Runtime editor(options);
    EXPECT_TRUE(Runtime::IsEditor());
    {
        const Runtime nested;
        EXPECT_FALSE(Runtime::IsEditor());
    }
    EXPECT_TRUE(Runtime::IsEditor());
}

}  // namespace
}  // namespace engine
