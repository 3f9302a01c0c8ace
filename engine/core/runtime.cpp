#include "engine/core/runtime.h"

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/data_directory.h"
#include "engine/core/detail/scene_json.h"
#include "engine/core/detail/scene_loader.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_file.h"
#include "engine/core/settings_store.h"
#include "engine/core/time.h"

namespace engine {
namespace {

Runtime*& CurrentRuntime() {
    static Runtime* current = nullptr;
    return current;
}

// At most this many physics steps per frame; a longer hitch is dropped rather than replayed.
constexpr int kMaxStepsPerFrame = 8;

GameObject* InstantiateTemplate(Runtime& runtime, const TemplateRef& templateFile, Transform* parent,
                                const detail::RootPose* pose) {
    std::string problem;
    const auto file = detail::TemplateFilePath(templateFile.file, problem);
    if (!file) {
        Log::Error("Cannot place template '" + templateFile.file + "': " + problem);
        return nullptr;
    }
    const std::string sourceName = runtime.AssetPath(*file).string();
    const nlohmann::json* document = runtime.TemplateDocument(*file, problem);
    if (document == nullptr) {
        Log::Error(sourceName + ": " + problem);
        return nullptr;
    }
    detail::SceneLoader loader(runtime, sourceName);
    loader.SetTemplateFile(*file);
    const auto roots = loader.Load(*document, parent, pose);
    return roots && !roots->empty() ? roots->front() : nullptr;
}

}  // namespace

Runtime::Runtime(RuntimeOptions runtimeOptions) : options(std::move(runtimeOptions)) {
    previousCurrent = CurrentRuntime();
    CurrentRuntime() = this;
    Time::Current() = Time::State{};
    Random::Seed(options.seed);
    scene = std::make_unique<Scene>(*this);
    const std::filesystem::path projectFile = options.assetsDirectory / "project.json";
    if (std::filesystem::exists(projectFile))
        project.Load(projectFile);
}

Runtime::~Runtime() {
    // Components leave while the systems they registered with still exist.
    scene->DestroyAll();
    routines.StopEverything();
    routines.Sweep();
    for (auto& system : systems)
        system->OnSceneCleared();
    scene->FreeDestroyed();
    scene.reset();
    systemIndex.clear();
    while (!systems.empty())
        systems.pop_back();
    if (CurrentRuntime() == this)
        CurrentRuntime() = previousCurrent;
}

Runtime& Runtime::Current() {
    return *CurrentRuntime();
}
bool Runtime::HasCurrent() {
    return CurrentRuntime() != nullptr;
}

SettingsStore& Runtime::Settings() {
    if (!settings) {
        const std::filesystem::path directory =
            options.dataDirectory.empty() ? DataDirectory::Get() : options.dataDirectory;
        settings = std::make_unique<SettingsStore>(directory / "settings.json");
    }
    return *settings;
}

Resources& Runtime::GetResources() {
    if (!resources)
        resources = std::make_unique<Resources>(options.assetsDirectory / "resources");
    return *resources;
}

std::filesystem::path Runtime::AssetPath(const std::string& relative) const {
    return options.assetsDirectory / relative;
}

bool Runtime::LoadScene(const std::filesystem::path& file) {
    const auto roots = SceneFile::Load(*this, file);
    if (!roots)
        return false;
    if (firstScene.empty())
        firstScene = file;
    return true;
}

const nlohmann::json* Runtime::TemplateDocument(const std::string& file, std::string& problem) {
    auto cached = templateCache.find(file);
    if (cached != templateCache.end())
        return cached->second.get();
    auto document = detail::ReadJsonFile(AssetPath(file), problem);
    if (!document)
        return nullptr;
    auto stored = std::make_unique<nlohmann::json>(std::move(*document));
    const nlohmann::json* raw = stored.get();
    templateCache.emplace(file, std::move(stored));
    return raw;
}

GameObject* Runtime::Instantiate(const TemplateRef& templateFile, Transform* parent) {
    return InstantiateTemplate(*this, templateFile, parent, nullptr);
}

GameObject* Runtime::Instantiate(const TemplateRef& templateFile, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent) {
    const detail::RootPose pose{position, rotation};
    return InstantiateTemplate(*this, templateFile, parent, &pose);
}

GameObject* Runtime::Clone(GameObject& source, Transform* parent) {
    return SceneFile::Clone(*this, source, parent);
}

GameObject* Runtime::Clone(GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                           Transform* parent) {
    return SceneFile::Clone(*this, source, position, rotation, parent);
}

void Runtime::Frame(float unscaledDelta) {
    Time::State& time = Time::Current();
    ++time.frameCount;
    time.unscaledDeltaTime = unscaledDelta;
    time.deltaTime = unscaledDelta * time.timeScale;
    time.unscaledTime += unscaledDelta;
    time.gameTime += time.deltaTime;

    for (auto& system : systems)
        system->OnFrameBegin();
    scene->RunStartCalls();
    RunPhysicsSteps();

    scene->DispatchFrame();
    routines.ResumeFrameWaiters();
    for (auto& system : systems)
        system->OnFrameUpdate(time.deltaTime);
    routines.Sweep();

    for (auto& system : systems)
        system->OnAnimate(time.deltaTime);
    scene->DispatchLateFrame();

    if (options.isWindowed) {
        for (auto& system : systems)
            system->OnGuiBegin();
        scene->DispatchGuiPass();
        for (auto& system : systems)
            system->OnDraw();
    }
    EndFrame();
}

void Runtime::RunPhysicsSteps() {
    Time::State& time = Time::Current();
    accumulator += time.deltaTime;
    const double step = Time::kFixedDeltaTime;
    int steps = 0;
    // The small tolerance keeps 0.02 s frames from skipping a step to rounding.
    while (accumulator + 1e-7 >= step && steps < kMaxStepsPerFrame) {
        accumulator -= step;
        ++steps;
        ++time.physicsStepCount;
        time.inPhysicsStep = true;
        scene->DispatchPhysicsStep();
        for (auto& system : systems)
            system->OnPhysicsStep(Time::kFixedDeltaTime);
        routines.ResumePhysicsStepWaiters();
        time.inPhysicsStep = false;
        routines.Sweep();
    }
    if (steps == kMaxStepsPerFrame && accumulator > step)
        accumulator = 0.0;
    if (accumulator < 0.0)
        accumulator = 0.0;
}

void Runtime::EndFrame() {
    scene->ProcessEndOfFrame();
    for (auto& system : systems)
        system->OnFrameEnd();
    if (isReloadRequested)
        ReloadScene();
    routines.Sweep();
    scene->FreeDestroyed();
}

void Runtime::ReloadScene() {
    isReloadRequested = false;
    scene->DestroyAll();
    routines.Sweep();
    for (auto& system : systems)
        system->OnSceneCleared();
    scene->FreeDestroyed();
    if (!firstScene.empty()) {
        SceneFile::Load(*this, firstScene);
    }
}

}  // namespace engine
