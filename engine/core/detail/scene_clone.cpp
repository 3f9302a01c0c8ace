/*
 * Copies a live object tree in two passes. The first creates each object with its transform and
 * components and notes which copy stands for which source; the second records each copied
 * component's fields on a tape and plays them into its copy. Fields wait for the second pass
 * because a reference may point at an object later in the tree. The scene's deferred creation
 * brackets the whole run, and an error in either pass leaves its text in `problem`, upon which
 * everything created is discarded.
 */
#include "engine/core/detail/scene_clone.h"

#include "engine/core/detail/scene_field_tape.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine::detail {
namespace {

// Good for one Run only: `created`, `pairs`, `copies` and `problem` fill up during it and are not
// cleared.
class TreeCopier {
public:
    explicit TreeCopier(Runtime& runtime) : scene(runtime.GetScene()), registry(runtime.Components()) {}

    GameObject* Run(GameObject& source, Transform* parent, const RootPose* pose) {
        scene.BeginDeferredCreation();
        Reserve(source);
        GameObject* root = CopyTree(source);
        if (root != nullptr) {
            copies.Seal();
            CopyFields();
        }
        // CopyTree returns null only after setting `problem`, so past this check `root` is not
        // null.
        if (!problem.empty()) {
            Log::Error("clone of '" + source.Path() + "': " + problem);
            scene.Discard(created);
            scene.EndDeferredCreation({});
            return nullptr;
        }
        // Attached last: a parent inside the source's own tree must not see the copy while it is walked.
        if (parent != nullptr)
            root->GetTransform().SetParent(parent, false);
        // Set after the parent, since the pose is in world space and a later change of parent
        // would shift it.
        if (pose != nullptr)
            root->GetTransform().SetPositionAndRotation(pose->position, pose->rotation);
        scene.EndDeferredCreation(created);
        return root;
    }

private:
    struct ComponentPair {
        Component* source;
        Component* copy;
    };

    void Reserve(const GameObject& source) {
        size_t objectCount = 0;
        size_t componentCount = 0;
        CountTree(source, objectCount, componentCount);
        created.reserve(objectCount);
        pairs.reserve(componentCount);
        // Two entries per object, for itself and its transform, and one per component: 3 objects
        // with 4 components in all reserve 10. Dead components are counted too, so this may be
        // more than needed.
        copies.Reserve(objectCount * 2 + componentCount);
    }

    static void CountTree(const GameObject& root, size_t& objectCount, size_t& componentCount) {
        root.ForEachInTree([&](const GameObject& object) {
            ++objectCount;
            componentCount += object.Components().size();
            return true;
        });
    }

    // Copies in the order a recursive walk would (each object, then its children in order), with a stack
    // of its own: the source may be thousands of levels deep.
    GameObject* CopyTree(GameObject& sourceRoot) {
        struct Pending {
            GameObject* source;
            Transform* parentCopy;
        };
        std::vector<Pending> pending{{&sourceRoot, nullptr}};
        GameObject* root = nullptr;
        while (!pending.empty()) {
            // Taken by value, as the pop and the pushes below would invalidate a reference into
            // the stack.
            const Pending next = pending.back();
            pending.pop_back();
            GameObject* copy = CopyObject(*next.source, next.parentCopy);
            if (copy == nullptr)
                return nullptr;
            if (root == nullptr)
                root = copy;
            const std::vector<Transform*>& children = next.source->GetTransform().Children();
            // Pushed last to first, so the first child is popped next and its whole subtree is
            // done before its sibling. For children A, B the stack holds B, A and A comes off
            // first.
            for (auto child = children.rbegin(); child != children.rend(); ++child)
                pending.push_back({&(*child)->GetGameObject(), &copy->GetTransform()});
        }
        return root;
    }

    // One object and its components, under `parent`; its children are CopyTree's.
    GameObject* CopyObject(GameObject& source, Transform* parent) {
        GameObject& copy = scene.CreateObject(source.Name(), parent);
        // Listed at once, so that a failure further on still discards it.
        created.push_back(&copy);
        copy.SetTag(source.Tag());
        copy.SetLayer(source.Layer());
        if (!source.ActiveSelf())
            copy.SetActive(false);
        const Transform& from = source.GetTransform();
        Transform& to = copy.GetTransform();
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        copies.Add(source, copy);
        copies.Add(from, to);
        for (const auto& component : source.Components()) {
            // A dead component gets no copy and no entry in `copies`, so a reference to it is not
            // redirected.
            if (!component->IsAlive())
                continue;
            std::unique_ptr<Component> fresh = registry.Create(component->TypeName());
            if (!fresh) {
                problem = "object '" + source.Path() + "': component type '" +
                          std::string(component->TypeName()) + "' is not in the component registry";
                return nullptr;
            }
            if (!component->Enabled())
                fresh->SetEnabled(false);
            Component* added = copy.AddComponent(std::move(fresh));
            copies.Add(*component, *added);
            pairs.push_back({component.get(), added});
        }
        return &copy;
    }

    void CopyFields() {
        for (const ComponentPair& pair : pairs) {
            tape.Clear();
            FieldRecorder recorder(tape);
            // Reflect runs on the source to record, then on the copy to play back; both runs must
            // visit the same fields in the same order.
            pair.source->Reflect(recorder);
            FieldPlayer player(tape, copies);
            pair.copy->Reflect(player);
            if (!player.IsComplete()) {
                problem =
                    "object '" + pair.source->GetGameObject().Path() + "': component '" +
                    std::string(pair.source->TypeName()) +
                    "' lists different fields for its copy than for itself; its Reflect must not depend "
                    "on values it does not list";
                return;
            }
        }
    }

    Scene& scene;
    const ComponentRegistry& registry;
    CloneMap copies;
    FieldTape tape;
    std::vector<GameObject*> created;
    std::vector<ComponentPair> pairs;
    std::string problem;
};

}  // namespace

GameObject* CloneObject(Runtime& runtime, GameObject& source, Transform* parent, const RootPose* pose) {
    if (!source.IsAlive())
        return nullptr;
    TreeCopier copier(runtime);
    return copier.Run(source, parent, pose);
}

}  // namespace engine::detail
