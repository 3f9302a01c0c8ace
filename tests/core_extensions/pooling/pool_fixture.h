#pragma once
// A small level for the pool tests: a coin template with a child and a tagged component, a holder object
// elsewhere, the pooling manager registered, and helpers that name pooled objects by letter.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core_extensions/pooling/object_pool.h"
#include "core_extensions/pooling/pooling_manager.h"
#include "core_extensions/pooling/register_pooling_components.h"
#include "engine/testing/harness.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"

namespace CoreExtensions::testing {

// Marks a coin; `value` shows which state of the template a clone was made from.
class CoinMark : public engine::Component {
    ENGINE_COMPONENT("CoinMark")
public:
    int32_t value = 0;
    void Reflect(engine::FieldVisitor& visitor) override { visitor.Field("value", value); }
};

inline constexpr const char* kPoolScene = R"({ "objects": [
  { "name": "Coin", "position": [1, 2, 3], "components": [ { "type": "CoinMark", "value": 7 } ],
    "children": [ { "name": "Sparkle", "position": [0, 1, 0] } ] },
  { "name": "Holder", "position": [10, 0, 0], "rotation": [0, 90, 0] },
  { "name": "Shelf", "position": [0, 5, 0] }
] })";

using Poolable = std::shared_ptr<PoolableObject>;

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness.Components().Register<CoinMark>();
        RegisterPoolingComponents(harness.Components());
        ASSERT_TRUE(harness.LoadSceneText(kPoolScene));
        coin = harness.GetScene().Find("Coin");
        holder = harness.GetScene().Find("Holder");
        shelf = harness.GetScene().Find("Shelf");
        ASSERT_NE(coin, nullptr);
    }

    // A pool of coins kept by the test, resting under the shelf.
    std::unique_ptr<ObjectPool> MakePool(int32_t minSize, int32_t maxSize, bool autoShrink = false,
                                         float autoReleaseDelay = ObjectPool::kNeverRelease) {
        return std::make_unique<ObjectPool>("coins", coin, minSize, maxSize, autoShrink, autoReleaseDelay,
                                            &shelf->GetTransform());
    }

    // Names each object by the order it was first seen in: "A", "B", "C" ...
    std::string Letter(const Poolable& obj) {
        if (obj == nullptr)
            return "-";
        for (size_t i = 0; i < seen.size(); ++i) {
            if (seen[i] == obj)
                return std::string(1, static_cast<char>('A' + i));
        }
        seen.push_back(obj);
        return std::string(1, static_cast<char>('A' + seen.size() - 1));
    }
    std::string Letters(const std::vector<Poolable>& list) {
        std::string text;
        for (const Poolable& obj : list)
            text += Letter(obj);
        return text;
    }

    // Clones of the coin under `parent` (the template copy among them).
    static size_t CoinsUnder(const engine::GameObject& parent) {
        size_t count = 0;
        for (const engine::Transform* child : parent.GetTransform().Children())
            count += child->GetGameObject().Name() == "Coin" && child->GetGameObject().IsAlive() ? 1 : 0;
        return count;
    }

    engine::Harness harness;
    engine::GameObject* coin = nullptr;
    engine::GameObject* holder = nullptr;
    engine::GameObject* shelf = nullptr;
    std::vector<Poolable> seen;
};

}  // namespace CoreExtensions::testing
