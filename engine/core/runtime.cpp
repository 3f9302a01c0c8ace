/*
 * Drives one game scene: each frame advances the clock, runs the due physics steps, and then calls
 * components, routines and systems in a fixed order. Runtimes of a thread form a linked list with
 * the newest at its head, and one context is current at a time; calls that make or destroy objects
 * open a RuntimeScope so that the code they run finds this runtime. Parsed scenes and templates
 * are cached until ForgetTemplates. Reset tears down scene and systems for a new race, while
 * ReloadScene keeps the systems and loads the first scene again at the end of a frame.
 */
#include "engine/core/runtime.h"

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/assertion.h"
#include "engine/core/asset_path.h"
#include "engine/core/asset_path_cache.h"
#include "engine/core/atomic_file.h"
#include "engine/core/data_directory.h"
#include "engine/core/detail/object_table.h"
#include "engine/core/detail/runtime_context.h"
#include "engine/core/detail/scene_json.h"
#include "engine/core/detail/scene_loader.h"
#include "engine/core/detail/template_instance.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_file.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// The newest live runtime of this thread; each links to the one made before it. Each thread keeps its
// own list, so runtimes on other threads (the balance report's parallel races) are never current here.
thread_local Runtime* newestRuntime = nullptr;

// At most this many physics steps per frame; a longer hitch is dropped rather than replayed.
constexpr int kMaxStepsPerFrame = 8;

// Gives the first root object the loader made, or null when a step fails or the template makes
// none. The resolved path serves the messages and the loader, while the document is fetched by its
// name relative to the assets folder, which is the cache key. `pose` may be null.
GameObject* InstantiateTemplate(Runtime& runtime, const TemplateRef& templateFile, Transform* parent,
                                const detail::RootPose* pose) {
    std::string problem;
    const auto file = detail::TemplateFilePath(templateFile.file, problem);
    if (!file) {
        Log::Error("Cannot place template '" + templateFile.file + "': " + problem);
        return nullptr;
    }
    const std::optional<std::filesystem::path> resolved = runtime.AssetPath(*file, &problem);
    if (!resolved) {
        Log::Error("Cannot place template '" + templateFile.file + "': " + problem);
        return nullptr;
    }
    const nlohmann::json* document = runtime.TemplateDocument(*file, &problem);
    if (document == nullptr) {
        Log::Error(resolved->string() + ": " + problem);
        return nullptr;
    }
    detail::SceneLoader loader(runtime, resolved->string());
    loader.SetTemplateFile(*file);
    const auto roots = loader.Load(*document, parent, pose);
    return roots && !roots->empty() ? roots->front() : nullptr;
}

// Set for the length of a frame, also when a frame is left by an exception.
class FrameFlag {
public:
    explicit FrameFlag(bool& flag) : flag(flag) { flag = true; }
    // Clears the flag rather than restoring its earlier value, so two of these must not nest on
    // one flag: the inner one would mark the outer frame as over.
    ~FrameFlag() { flag = false; }
    FrameFlag(const FrameFlag&) = delete;
    FrameFlag& operator=(const FrameFlag&) = delete;

private:
    bool& flag;
};

std::string ReadableTypeName(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    // With a null buffer the function allocates the result with malloc, so it is released with
    // std::free and not delete. A status other than 0 means failure, and the raw name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    if (status == 0 && demangled != nullptr) {
        std::string name(demangled);
        std::free(demangled);
        return name;
    }
    std::free(demangled);
#endif
    return type.name();
}

}  // namespace

Runtime::Runtime(RuntimeOptions runtimeOptions)
    : options(std::move(runtimeOptions)), assetPaths(std::make_unique<AssetPathCache>()) {
    context.runtime = this;
    // Acquired here and released as the last step of the destructor, after every object the
    // runtime itself holds is gone.
    context.objects = &detail::ObjectTable::Acquire();
    context.random.Seed(options.seed);
    // Joins the list at its head: with A and then B alive, B.older is A and A.newer is B.
    older = newestRuntime;
    if (older != nullptr)
        older->newer = this;
    newestRuntime = this;
    // The newest runtime stays current between calls until another is made or it goes.
    detail::SetCurrentContext(&context);
    scene = std::make_unique<Scene>(*this);
    const std::filesystem::path projectFile = options.assetsDirectory / "project.json";
    project.LoadIfPresent(projectFile);
}

Runtime::~Runtime() {
    {
        RuntimeScope scope(*this);
        EndRace();
        // Inside the scope, like every object the runtime made.
        loadedAssets.clear();
        keptAssets.clear();
    }
    // Runtimes may go in any order. With A, B and C made in turn, destroying B links A and C to
    // each other and leaves C the newest.
    if (older != nullptr)
        older->newer = newer;
    if (newer != nullptr)
        newer->older = older;
    if (newestRuntime == this)
        newestRuntime = older;
    // Done after unlinking, so newestRuntime can no longer be this runtime. If another context is
    // current, it stays so.
    if (detail::CurrentContext() == &context)
        detail::SetCurrentContext(newestRuntime != nullptr ? &newestRuntime->context : nullptr);
    // Objects that outlive the runtime (a material held elsewhere) keep the table until they go.
    context.objects->Release();
}

// Takes the scene, the routines and the systems down, and leaves `scene` null: the caller must
// make a new one, as Reset does, or be the destructor.
void Runtime::EndRace() {
    // Components leave while the systems they registered with still exist.
    scene->DestroyAll();
    // Stopping only marks the routines; the sweep destroys their frames, whose local objects may
    // still use systems or scene objects, so both must exist here.
    routines.StopEverything();
    routines.Sweep();
    for (auto& system : systems)
        system->OnSceneCleared();
    scene->FreeDestroyed();
    scene.reset();
    systemIndex.clear();
    // Popped from the back, so systems are destroyed in the reverse of the order they were added.
    while (!systems.empty())
        systems.pop_back();
}

// Brings the runtime to a fresh race without parsing its files again: document caches, asset
// paths, project and resources stay, but systems are gone and must be added again. It may not run
// inside a frame, because FrameOfTicks holds a reference to the scene that is replaced here.
void Runtime::Reset(uint64_t seed) {
    STONESPRINT_ASSERT(!isInFrame, "Runtime::Reset was called from inside a frame of the same runtime");
    RuntimeScope scope(*this);
    // Must come before EndRace: once the scene is gone, an asset held only by its objects would be
    // freed.
    KeepLoaded();
    EndRace();
    // The settings written to disk stay there; the store reads them again when first asked.
    settings.reset();
    options.seed = seed;
    context.clock = detail::Clock{};
    context.random.Seed(seed);
    context.cached.clear();
    // The next scene that loads successfully becomes the one ReloadScene returns to.
    firstScene.clear();
    headlessDeltaTicks = Time::kDefaultHeadlessDeltaTicks;
    isReloadRequested = false;
    scene = std::make_unique<Scene>(*this);
}

// Remembers an asset without keeping it alive. The entry is assigned, not just inserted, because a
// new asset may sit at the address of one that has been freed. Null is ignored, and so is an asset
// already in keptAssets.
void Runtime::NoteLoaded(const std::shared_ptr<const void>& asset) {
    if (asset && !keptAssets.contains(asset.get()))
        loadedAssets[asset.get()] = asset;
}

// Turns the weak notes into owning references for the assets still in use, so they outlive the
// scene about to be cleared. Those already freed are dropped. The references last until
// ForgetTemplates or the destructor.
void Runtime::KeepLoaded() {
    for (const auto& [address, asset] : loadedAssets) {
        if (std::shared_ptr<const void> alive = asset.lock())
            keptAssets.emplace(address, std::move(alive));
    }
    loadedAssets.clear();
}

Runtime& Runtime::Current() {
    detail::RuntimeContext* current = detail::CurrentContext();
    STONESPRINT_ASSERT(current != nullptr,
                       "no runtime is current on this thread: make an engine::Runtime (or a Harness) first, "
                       "open a RuntimeScope for one made elsewhere, or ask Runtime::HasCurrent() before");
    return *current->runtime;
}
bool Runtime::HasCurrent() {
    return detail::CurrentContext() != nullptr;
}

// The earlier runtime may have been destroyed meanwhile, so `previous` is only compared with the
// addresses of live runtimes on this thread and is never dereferenced. If it is not among them,
// the newest live runtime becomes current; a null `previous` is restored as null.
void Runtime::RestoreCurrent(detail::RuntimeContext* previous) {
    for (Runtime* live = newestRuntime; live != nullptr; live = live->older) {
        if (&live->context == previous) {
            detail::SetCurrentContext(previous);
            return;
        }
    }
    if (previous == nullptr) {
        detail::SetCurrentContext(nullptr);
        return;
    }
    detail::SetCurrentContext(newestRuntime != nullptr ? &newestRuntime->context : nullptr);
}

const detail::Clock& Runtime::GameClock() const {
    return context.clock;
}

void Runtime::LogDuplicateSystem(const std::type_info& type) {
    Log::Error("AddSystem: a system of type " + ReadableTypeName(type) +
               " is already added; the existing one is kept");
}

// Made at the first request, and again at the first one after a Reset. Keeping settings in memory
// takes precedence over a given data directory.
SettingsStore& Runtime::Settings() {
    if (!settings && options.keepsSettingsInMemory)
        settings = std::make_unique<SettingsStore>(SettingsStore::InMemory());
    if (!settings) {
        const std::filesystem::path directory =
            options.dataDirectory.empty() ? DataDirectory::Get() : options.dataDirectory;
        settings = std::make_unique<SettingsStore>(directory / "settings.json");
    }
    return *settings;
}

Resources& Runtime::GetResources() {
    if (!resources)
        resources = std::make_unique<Resources>(options.assetsDirectory / "resources", FileKind::Resource,
                                                assetPaths.get());
    return *resources;
}

std::optional<std::filesystem::path> Runtime::AssetPath(std::string_view relative,
                                                        std::string* problem) const {
    AssetPathProblem reason = AssetPathProblem::None;
    std::optional<std::filesystem::path> file = assetPaths->Resolve(options.assetsDirectory, relative, &reason);
    if (!file && problem != nullptr)
        *problem = "the path " + std::string(DescribeAssetPathProblem(reason));
    return file;
}

// Looks up in two steps, from the path as given to its canonical form and from there to the
// document, so two spellings of one file share one parsed copy. The first step also spares the
// disk work of canonicalising a known spelling again.
const nlohmann::json* Runtime::SceneDocument(const std::filesystem::path& file, std::string* problem) {
    auto known = canonicalScenePaths.find(file);
    if (known == canonicalScenePaths.end()) {
        // With the error code, a path that cannot be canonicalised does not throw; it falls back
        // to an absolute path tidied by text alone.
        std::error_code error;
        std::filesystem::path canonical = std::filesystem::weakly_canonical(file, error);
        if (error)
            canonical = std::filesystem::absolute(file, error).lexically_normal();
        known = canonicalScenePaths.emplace(file, std::move(canonical)).first;
    }
    auto cached = sceneCache.find(known->second);
    if (cached != sceneCache.end())
        return cached->second.get();
    std::string why;
    auto document = detail::ReadJsonFile(file, why);
    if (!document) {
        // Asked again next time: the file may be mended meanwhile.
        canonicalScenePaths.erase(known);
        if (problem != nullptr)
            *problem = std::move(why);
        return nullptr;
    }
    auto stored = std::make_unique<nlohmann::json>(std::move(*document));
    // The map owns the document through a pointer, so this address stays valid while the map
    // grows, until ForgetTemplates.
    const nlohmann::json* raw = stored.get();
    sceneCache.emplace(known->second, std::move(stored));
    return raw;
}

bool Runtime::LoadScene(const std::filesystem::path& file) {
    RuntimeScope scope(*this);
    const auto roots = SceneFile::Load(*this, file);
    if (!roots)
        return false;
    // Only the first successful load is remembered, so after loading A and then B, a reload brings
    // back A.
    if (firstScene.empty())
        firstScene = file;
    return true;
}

// Keyed by the name as given. A failure is not cached, so the next call tries the file again.
const nlohmann::json* Runtime::TemplateDocument(const std::string& file, std::string* problem) {
    auto cached = templateCache.find(file);
    if (cached != templateCache.end())
        return cached->second.get();
    const std::optional<std::filesystem::path> resolved = AssetPath(file, problem);
    if (!resolved)
        return nullptr;
    std::string why;
    auto document = detail::ReadJsonFile(*resolved, why);
    if (!document) {
        if (problem != nullptr)
            *problem = std::move(why);
        return nullptr;
    }
    auto stored = std::make_unique<nlohmann::json>(std::move(*document));
    const nlohmann::json* raw = stored.get();
    templateCache.emplace(file, std::move(stored));
    return raw;
}

// Gives the template with the instance's changes applied, shared by all instances that ask for the
// same changes. The key names the document only by `file`, so the two must belong together. On
// failure nothing is cached and the reason is in `problem`.
const nlohmann::json* Runtime::PreparedTemplate(const std::string& file, const nlohmann::json& document,
                                                const nlohmann::json& instance, std::string& problem) {
    // The racers of every level are instances of one piece with a few overrides each: the text of those
    // is far shorter than the copy it stands for.
    std::string key = file;
    for (const char* part : {"parameters", "overrides"}) {
        // Added even when the part is absent, so that the same text as parameters or as overrides
        // gives different keys: "a.json\n{..}\n" against "a.json\n\n{..}". A compact dump holds no
        // raw line break that could blur this.
        key += '\n';
        if (const auto found = instance.find(part); found != instance.end())
            key += found->dump();
    }
    if (const auto cached = preparedTemplates.find(key); cached != preparedTemplates.end())
        return cached->second.get();
    std::optional<nlohmann::json> changed = detail::TemplateForInstance(document, &instance, problem);
    if (!changed)
        return nullptr;
    auto stored = std::make_unique<nlohmann::json>(std::move(*changed));
    const nlohmann::json* raw = stored.get();
    preparedTemplates.emplace(std::move(key), std::move(stored));
    return raw;
}

// Every pointer handed out by SceneDocument, TemplateDocument and PreparedTemplate dangles after
// this, so none may still be in use.
void Runtime::ForgetTemplates() {
    templateCache.clear();
    preparedTemplates.clear();
    sceneCache.clear();
    canonicalScenePaths.clear();
    loadedAssets.clear();
    keptAssets.clear();
}

GameObject* Runtime::Instantiate(const TemplateRef& templateFile, Transform* parent) {
    RuntimeScope scope(*this);
    return InstantiateTemplate(*this, templateFile, parent, nullptr);
}

GameObject* Runtime::Instantiate(const TemplateRef& templateFile, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent) {
    RuntimeScope scope(*this);
    const detail::RootPose pose{position, rotation};
    return InstantiateTemplate(*this, templateFile, parent, &pose);
}

GameObject* Runtime::Clone(GameObject& source, Transform* parent) {
    RuntimeScope scope(*this);
    return SceneFile::Clone(*this, source, parent);
}

GameObject* Runtime::Clone(GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                           Transform* parent) {
    RuntimeScope scope(*this);
    return SceneFile::Clone(*this, source, position, rotation, parent);
}

void Runtime::AdvanceClock(int64_t unscaledTicks) {
    detail::Clock& clock = context.clock;
    ++clock.frameCount;
    clock.unscaledDeltaTicks = unscaledTicks;
    // At scale 1 the ticks pass through untouched. Otherwise they are rounded to a whole tick,
    // halves away from zero: 333 ticks at scale 0.5 give 166.5, so 167. At scale 0 game time
    // stands still while the frame count and unscaled time go on.
    clock.deltaTicks =
        clock.timeScale == 1.0f
            ? unscaledTicks
            : std::llround(static_cast<double>(unscaledTicks) * static_cast<double>(clock.timeScale));
    clock.unscaledTicks += clock.unscaledDeltaTicks;
    clock.gameTicks += clock.deltaTicks;
    constexpr double kTicksPerSecond = static_cast<double>(Time::kTicksPerSecond);
    clock.unscaledDeltaTime =
        static_cast<float>(static_cast<double>(clock.unscaledDeltaTicks) / kTicksPerSecond);
    clock.deltaTime = static_cast<float>(static_cast<double>(clock.deltaTicks) / kTicksPerSecond);
}

template <class Call>
void Runtime::ForEachSystem(Call call) {
    // By index, so a system added during a pass neither breaks it nor misses the next one; and a frame
    // without systems (most tests, every empty headless frame) costs one comparison per pass.
    for (size_t i = 0; i < systems.size(); ++i)
        call(*systems[i]);
}

void Runtime::FrameOfTicks(int64_t unscaledTicks) {
    STONESPRINT_ASSERT(
        !isInFrame,
        "Runtime::Frame was called from inside a frame of the same runtime: advance frames "
        "only from the loop that drives the runtime, never from a component, routine or system");
    // Made only after the assertion, since its destructor would otherwise clear the flag of the
    // frame already running.
    const FrameFlag inFrame(isInFrame);
    RuntimeScope scope(*this);
    // The clock moves first, so everything called in this frame sees the new frame count and
    // delta.
    AdvanceClock(unscaledTicks);
    const float delta = context.clock.deltaTime;
    Scene& world = *scene;

    ForEachSystem([](System& system) { system.OnFrameBegin(); });
    world.RunStartCalls();
    RunPhysicsSteps();

    world.DispatchFrame();
    // A frame wait begun earlier in this frame carries this frame's count and is skipped, so it
    // resumes in a later frame at the earliest.
    routines.ResumeFrameWaiters();
    ForEachSystem([delta](System& system) { system.OnFrameUpdate(delta); });
    routines.Sweep();

    ForEachSystem([delta](System& system) { system.OnAnimate(delta); });
    world.DispatchLateFrame();

    if (options.isWindowed) {
        ForEachSystem([](System& system) { system.OnGuiBegin(); });
        world.DispatchGuiPass();
        ForEachSystem([](System& system) { system.OnDraw(); });
    }
    EndFrame();
}

void Runtime::RunPhysicsSteps() {
    detail::Clock& time = context.clock;
    // Whole ticks: a step is due exactly when a whole 0.02 s has been gathered, never a rounding early or
    // late.
    int64_t& accumulator = time.stepAccumulatorTicks;
    accumulator += time.deltaTicks;
    Scene& world = *scene;
    int steps = 0;
    while (accumulator >= Time::kFixedStepTicks && steps < kMaxStepsPerFrame) {
        accumulator -= Time::kFixedStepTicks;
        ++steps;
        // Counted before the calls, because routine waits compare against it: a wait begun after
        // step 5 resumes in step 6, while one begun during step 6 carries 6 and resumes in step 7.
        ++time.physicsStepCount;
        time.isInPhysicsStep = true;
        world.DispatchPhysicsStep();
        ForEachSystem([](System& system) { system.OnPhysicsStep(Time::kFixedDeltaTime); });
        routines.ResumePhysicsStepWaiters();
        time.isInPhysicsStep = false;
        routines.Sweep();
    }
    // After a hitch of 1 s, eight steps use 0.16 s and the remaining 0.84 s is dropped. A
    // remainder of up to exactly one step is kept for the next frame.
    if (steps == kMaxStepsPerFrame && accumulator > Time::kFixedStepTicks)
        accumulator = 0;
    // A negative delta must not leave a debt that later frames would have to pay off before
    // stepping again.
    if (accumulator < 0)
        accumulator = 0;
}

void Runtime::EndFrame() {
    scene->ProcessEndOfFrame();
    ForEachSystem([](System& system) { system.OnFrameEnd(); });
    // Reloading waits until here, when no component, system or routine call of the frame is on the
    // stack to see its objects vanish.
    if (isReloadRequested)
        ReloadScene();
    routines.Sweep();
    scene->FreeDestroyed();
}

void Runtime::ReloadScene() {
    // Cleared first, so a request made while the scene is loading is kept for the end of the next
    // frame.
    isReloadRequested = false;
    KeepLoaded();
    scene->DestroyAll();
    // Frees only routines already stopped or finished. Unlike EndRace, this does not stop the
    // rest, so a routine still running carries on into the reloaded scene.
    routines.Sweep();
    for (auto& system : systems)
        system->OnSceneCleared();
    scene->FreeDestroyed();
    // If no scene was ever loaded from a file, the scene is simply left empty.
    if (!firstScene.empty()) {
        SceneFile::Load(*this, firstScene);
    }
}

}  // namespace engine
