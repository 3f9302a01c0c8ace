/*
 * Owns the objects of one runtime and drives their components through creation, start, per-step
 * and per-frame calls, and destruction. Registration gives a component a rising serial and puts it
 * on the receiver lists its call mask asks for; the start pass and the dispatches then walk those
 * lists. Destroying runs the callbacks and marks things dead at once, but the memory and the raw
 * pointers in the lists stay until FreeDestroyedNow. Callbacks may therefore create or destroy
 * while a walk is under way, as long as nothing is freed during it.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

Scene::Scene(Runtime& runtime) : runtime(runtime) {}

Scene::~Scene() {
    // Marks and unlinks only, so component memory is still there while the routines are swept;
    // freeing comes last.
    DestroyAll();
    runtime.Routines().Sweep();
    FreeDestroyed();
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    RuntimeScope scope(runtime);
    // Held by pointer, so an object's address survives the growth of the list.
    objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects.back();
    if (parent != nullptr) {
        // A fresh object has no children and no pose to keep, so it is linked directly: SetParent would
        // first work out its world pose by following the whole parent chain, which for a file thousands of
        // levels deep costs that chain once per object.
        Transform& transform = object.GetTransform();
        transform.parent = parent;
        parent->children.push_back(&transform);
        // Linking by hand bypasses SetParent, so the activity has to be brought up to date here:
        // the parent may be inactive.
        object.OnHierarchyActivityMayHaveChanged(true);
    }
    return object;
}

void Scene::RegisterComponent(Component& component) {
    // Serials only rise and components are appended, which keeps the list sorted by serial; the
    // binary search in FirstRegisteredAfter depends on it.
    component.serial = nextSerial++;
    components.push_back(&component);
    // The mask is read only here, so it must be set before registering. A component with both the
    // physics and the frame bit lands on two lists.
    if ((component.calls & kCallsPhysicsStep) != 0)
        physicsStepReceivers.push_back(&component);
    if ((component.calls & kCallsFrame) != 0)
        frameReceivers.push_back(&component);
    if ((component.calls & kCallsLateFrame) != 0)
        lateFrameReceivers.push_back(&component);
    if ((component.calls & kCallsGuiPass) != 0)
        guiPassReceivers.push_back(&component);
    // Inside a deferred batch nothing is activated yet, so a loader can finish the whole tree
    // first; EndDeferredCreation catches up.
    if (deferredCreation == 0 && component.GetGameObject().ActiveInHierarchy()) {
        RuntimeScope scope(runtime);
        component.Activate();
    }
}

void Scene::BeginDeferredCreation() {
    // A count, not a flag, so batches nest: after two begins the first end lowers it from 2 to 1
    // and activates nothing. The list given to the outermost end is the one that gets activated.
    ++deferredCreation;
}

void Scene::EndDeferredCreation(const std::vector<GameObject*>& created) {
    if (deferredCreation > 0)
        --deferredCreation;
    if (deferredCreation > 0)
        return;
    RuntimeScope scope(runtime);
    // The loader's own fresh objects: their memory stays at least until the end of this frame.
    for (GameObject* object : created) {
        if (!object->IsAlive() || !object->ActiveInHierarchy())
            continue;
        // Goes by index and reads the size anew each round, because an activation may add
        // components and move the vector's storage. The checks inside repeat for the same reason:
        // an earlier component may have destroyed or deactivated this one or its object.
        for (size_t i = 0; i < object->components.size(); ++i) {
            Component* component = object->components[i].get();
            if (component->IsAlive() && object->ActiveInHierarchy())
                component->Activate();
        }
    }
}

// Drops objects that never came to life: neither OnDeactivated nor OnDestroyed is called, only
// routines are stopped and the parts marked dead. Child objects are not followed, so the list has
// to name them as well.
void Scene::Discard(const std::vector<GameObject*>& unborn) {
    for (GameObject* object : unborn) {
        if (!object->IsAlive())
            continue;
        for (auto& component : object->components) {
            runtime.Routines().StopAllOf(component.get());
            component->MarkDestroyed();
        }
        object->GetTransform().DetachFromParent();
        object->GetTransform().MarkDestroyed();
        object->MarkDestroyed();
        hasDestroyed = true;
    }
}

void Scene::Destroy(Object* target, float delaySeconds) {
    if (target == nullptr || !target->IsAlive())
        return;
    // Due times are in game ticks, and a negative delay counts as 0. With delay 0 the due time
    // equals the present tick, so the next RunDueDestroys takes it.
    pendingDestroys.push_back({Handle<Object>(target),
                               runtime.GameClock().gameTicks + Time::ToTicks(std::max(0.0f, delaySeconds))});
}

void Scene::DestroyImmediate(Object* target) {
    if (target == nullptr || !target->IsAlive())
        return;
    RuntimeScope scope(runtime);
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        DestroyObjectTree(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        DestroyComponent(*component);
    }
}

void Scene::DestroyComponent(Component& component) {
    GameObject& owner = component.GetGameObject();
    if (component.isActivated) {
        // Cleared before the call, so a destroy from inside OnDeactivated does not call it a
        // second time.
        component.isActivated = false;
        component.OnDeactivated();
    }
    runtime.Routines().StopAllOf(&component);
    // Marked dead before OnDestroyed, so a DestroyImmediate of the same component from inside that
    // callback returns at once.
    component.MarkDestroyed();
    component.OnDestroyed();
    hasDestroyed = true;
    // Move it out of the object now so lookups skip it; the memory waits for the end of the frame.
    auto& owned = owner.components;
    auto found =
        std::find_if(owned.begin(), owned.end(), [&](const auto& c) { return c.get() == &component; });
    if (found != owned.end()) {
        destroyedComponents.push_back(std::move(*found));
        owned.erase(found);
    }
}

// Destroys a whole tree in post-order. For A with children B and C, and D under B, the stack grows
// to A, B, D, and the order of destruction is D, B, C, A.
void Scene::DestroyObjectTree(GameObject& root) {
    if (!root.IsAlive())
        return;
    // Children first, so a parent's OnDestroyed still sees a consistent (if shrinking) tree. The walk keeps
    // its own stack: a hierarchy thousands of levels deep must not run the program out of stack.
    struct Frame {
        GameObject* object;
        std::vector<Transform*> children;  // as they were when the walk reached the object
        size_t next = 0;
    };
    std::vector<Frame> path;
    // The child list is copied because DestroyObjectAlone detaches each child from its parent,
    // which would shift the live list under the walk.
    path.push_back({&root, root.GetTransform().Children()});
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next < top.children.size()) {
            // The index moves on before the push, since push_back may reallocate the stack and
            // leave `top` dangling. A child in the copied list may have been destroyed by a
            // callback meanwhile; its memory still stands, so IsAlive can be asked.
            GameObject& child = top.children[top.next++]->GetGameObject();
            if (child.IsAlive())
                path.push_back({&child, child.GetTransform().Children()});
            continue;
        }
        // The object is taken out before the pop ends the life of `top`.
        GameObject& object = *top.object;
        path.pop_back();
        DestroyObjectAlone(object);
    }
}

void Scene::DestroyObjectAlone(GameObject& object) {
    // Two passes: all components are deactivated and their routines stopped while their siblings
    // are still alive, and only then does the second pass mark them dead and call OnDestroyed.
    for (auto& component : object.components) {
        if (!component->IsAlive())
            continue;
        if (component->isActivated) {
            component->isActivated = false;
            component->OnDeactivated();
        }
        runtime.Routines().StopAllOf(component.get());
    }
    for (auto& component : object.components) {
        if (!component->IsAlive())
            continue;
        component->MarkDestroyed();
        component->OnDestroyed();
    }
    // Comes after the callbacks, so OnDestroyed can still reach the parent through the transform.
    object.GetTransform().DetachFromParent();
    object.isActiveInHierarchy = false;
    object.GetTransform().MarkDestroyed();
    object.MarkDestroyed();
    hasDestroyed = true;
}

void Scene::DestroyAll() {
    RuntimeScope scope(runtime);
    // A root that another root's callbacks destroyed meanwhile is still in this list;
    // DestroyObjectTree returns at once for it.
    std::vector<GameObject*> roots = Roots();
    for (GameObject* root : roots)
        DestroyObjectTree(*root);
    pendingDestroys.clear();
}

std::vector<GameObject*> Scene::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects) {
        if (object->IsAlive() && object->GetTransform().Parent() == nullptr)
            roots.push_back(object.get());
    }
    return roots;
}

size_t Scene::LiveObjectCount() const {
    return static_cast<size_t>(
        std::count_if(objects.begin(), objects.end(), [](const auto& object) { return object->IsAlive(); }));
}

// Takes a root's name, then a path below it: "Track/Gate/Left" splits at index 5 into the root
// "Track" and the rest "Gate/Left". When several roots share the name, the next one is tried if
// the rest is not found. Inactive objects are found too, unlike in FindWithTag.
GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : Roots()) {
        if (root->Name() != rootName)
            continue;
        if (slash == std::string_view::npos)
            return root;
        if (Transform* found = root->GetTransform().Find(path.substr(slash + 1)))
            return &found->GetGameObject();
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects) {
        if (object->IsAlive() && object->ActiveInHierarchy() && object->CompareTag(tag))
            return object.get();
    }
    return nullptr;
}

// With serials 3, 5 and 9 registered, asking after 5 gives the component with 9; asking after 9
// gives the end. Destroyed components stay in the range until they are freed, so a caller has to
// check for them.
std::vector<Component*>::const_iterator Scene::FirstRegisteredAfter(uint64_t serial) const {
    return std::upper_bound(
        components.begin(), components.end(), serial,
        [](uint64_t after, const Component* component) { return after < component->serial; });
}

void Scene::QueueStart(Component& component) {
    // Components are created in any order (an object activated late), the start calls go in the order of
    // registration.
    auto place =
        std::upper_bound(startQueue.begin(), startQueue.end(), component.serial,
                         [](uint64_t serial, const Component* queued) { return serial < queued->serial; });
    startQueue.insert(place, &component);
}

template <class Call>
void Scene::Dispatch(const std::vector<Component*>& receivers, Call call) {
    // Components added during the dispatch wait for the next one; destroyed ones are skipped.
    const size_t count = receivers.size();
    // An index survives the list growing when a call registers a component. A component whose
    // OnStart has not run yet is passed over, so OnStart comes before its first step, frame, late
    // or GUI call.
    for (size_t i = 0; i < count; ++i) {
        Component* component = receivers[i];
        if (!component->didStart || !component->IsAlive())
            continue;
        if (!component->IsActiveAndEnabled())
            continue;
        call(*component);
    }
}

void Scene::RunStartCalls() {
    if (startQueue.empty())
        return;
    // As if every registered component were looked at in order: one registered after this pass began
    // waits for the next, one created during the pass still starts in it when it comes later in the order.
    const uint64_t serialLimit = nextSerial;
    uint64_t nextToLookAt = 0;
    bool didStartAny = false;
    while (true) {
        // Searches again by serial each round, because OnStart may insert into the queue and
        // invalidate iterators. Say 4 and 9 wait and the limit is 12: after 4 the search goes on
        // from 5, so a 6 queued by that call runs before 9, while a 3 waits for the next pass, as
        // does a new component with serial 12.
        auto next = std::lower_bound(
            startQueue.begin(), startQueue.end(), nextToLookAt,
            [](const Component* queued, uint64_t serial) { return queued->serial < serial; });
        if (next == startQueue.end() || (*next)->serial >= serialLimit)
            break;
        Component* component = *next;
        nextToLookAt = component->serial + 1;
        // Those skipped here or below keep didStart false and stay queued, so a disabled component
        // gets its start in a later pass once it is enabled.
        if (!component->IsAlive() || component->didStart || !component->didCreate)
            continue;
        if (!component->IsActiveAndEnabled())
            continue;
        // Set before the call, so a start pass entered from inside OnStart would not start it
        // twice.
        component->didStart = true;
        didStartAny = true;
        component->OnStart();
    }
    if (didStartAny) {
        startQueue.erase(std::remove_if(startQueue.begin(), startQueue.end(),
                                        [](const Component* queued) { return queued->didStart; }),
                         startQueue.end());
    }
}

void Scene::DispatchPhysicsStep() {
    Dispatch(physicsStepReceivers, [](Component& component) { component.OnPhysicsStep(); });
}

void Scene::DispatchFrame() {
    Dispatch(frameReceivers, [](Component& component) { component.OnFrame(); });
}

void Scene::DispatchLateFrame() {
    Dispatch(lateFrameReceivers, [](Component& component) { component.OnLateFrame(); });
}

void Scene::DispatchGuiPass() {
    Dispatch(guiPassReceivers, [](Component& component) { component.OnGuiPass(); });
}

void Scene::RunDueDestroys() {
    const int64_t now = runtime.GameClock().gameTicks;
    std::vector<PendingDestroy> due;
    // Keeps what is alive and still in the future. At tick 500, requests due at 400 and 500 go and
    // 600 stays; requests whose target has died go too and come to nothing in DestroyImmediate.
    // The partition is stable, so destroys run in the order they were asked for.
    auto keep = std::stable_partition(pendingDestroys.begin(), pendingDestroys.end(),
                                      [now](const auto& p) { return p.target && p.dueTicks > now; });
    due.assign(keep, pendingDestroys.end());
    pendingDestroys.erase(keep, pendingDestroys.end());
    // The due ones have left pendingDestroys by now, so a callback may call Destroy and grow that
    // list; its request waits for the next run.
    for (const PendingDestroy& pending : due)
        DestroyImmediate(pending.target.Get());
}

void Scene::FreeDestroyedNow() {
    hasDestroyed = false;
    // The lists of raw pointers are cleaned first, since the test reads each component; freeing
    // the memory before that would leave them dangling.
    for (auto& [type, list] : typeMatches) {
        auto& matches = list.matches;
        matches.erase(std::remove_if(matches.begin(), matches.end(),
                                     [](const TypeMatch& match) { return !match.component->IsAlive(); }),
                      matches.end());
    }
    const auto isGone = [](const Component* component) { return !component->IsAlive(); };
    // remove_if keeps the order of what remains, so the lists searched by serial stay sorted.
    for (std::vector<Component*>* list : {&components, &physicsStepReceivers, &frameReceivers,
                                          &lateFrameReceivers, &guiPassReceivers, &startQueue})
        list->erase(std::remove_if(list->begin(), list->end(), isGone), list->end());
    // From here on memory really goes: components destroyed singly, then dead objects with the
    // components they still own.
    destroyedComponents.clear();
    objects.erase(
        std::remove_if(objects.begin(), objects.end(), [](const auto& object) { return !object->IsAlive(); }),
        objects.end());
}

}  // namespace engine
