#pragma once
// Test helper: runs the same reference checks on a scene as loaded, after a save/load round trip and on a
// clone of one of its objects, so a reference kind is proven in all three places at once.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/testing/harness.h"
#include "engine/core/scene_file.h"

namespace engine {

// `check` gets the object at `path` (its references point inside it); for the clone, the copy of it.
inline void CheckAfterLoadRoundTripAndClone(Harness& harness, const std::string& sceneText,
                                            const std::string& path,
                                            const std::function<void(GameObject&)>& check) {
    ASSERT_TRUE(harness.LoadSceneText(sceneText));
    ASSERT_NE(harness.GetScene().Find(path), nullptr);
    {
        SCOPED_TRACE("after load");
        check(*harness.GetScene().Find(path));
    }
    const nlohmann::json saved = SceneFile::Save(harness.GetScene().Roots());
    harness.GetScene().DestroyAll();
    harness.Advance();
    ASSERT_TRUE(SceneFile::LoadDocument(harness.GetRuntime(), saved, "saved").has_value());
    ASSERT_NE(harness.GetScene().Find(path), nullptr);
    {
        SCOPED_TRACE("after save and load");
        check(*harness.GetScene().Find(path));
    }
    GameObject* copy = harness.GetRuntime().Clone(*harness.GetScene().Find(path));
    ASSERT_NE(copy, nullptr);
    {
        SCOPED_TRACE("after clone");
        check(*copy);
    }
}

}  // namespace engine
