#include "engine/core/runtime.h"

#include <nlohmann/json.hpp>

#include "engine/core/atomic_file.h"
#include "engine/core/data_directory.h"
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

}  // namespace

Runtime::Runtime(RuntimeOptions runtimeOptions) : options(std::move(runtimeOptions)) {
    previousCurrent = CurrentRuntime();
    CurrentRuntime() = this;
    Time::Current() = Time::State{};
    Random::Seed(options.seed);
    scene = std::make_unique<Scene>(*this);
    const std::filesystem::path projectFile = options.assetsDirectory / "project.json";
    project.LoadIfPresent(projectFile);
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

const nlohmann::json* Runtime::TemplateDocument(const std::string& file) {
    auto cached = templateCache.find(file);
    if (cached != templateCache.end())
        return cached->second.get();
    const std::filesystem::path path = AssetPath(file);
    auto document = SceneFile::ReadDocument(path);
    if (!document)
        return nullptr;
    auto stored = std::make_unique<nlohmann::json>(std::move(*document));
    const nlohmann::json* raw = stored.get();
    templateCache.emplace(file, std::move(stored));
    return raw;
}

GameObject* Runtime::Instantiate(const TemplateRef& templateFile, Transform* parent) {
    if (!templateFile.IsSet()) {
        Log::Error("Cannot clone a template: no template file is set");
        return nullptr;
    }
    const nlohmann::json* document = TemplateDocument(templateFile.file);
    if (document == nullptr)
        return nullptr;
    const auto roots =
        SceneFile::LoadDocument(*this, *document, AssetPath(templateFile.file).string(), parent);
    if (!roots || roots->empty())
        return nullptr;
    return roots->front();
}

GameObject* Runtime::Instantiate(const TemplateRef& templateFile, const glm::vec3& position,
                                 const glm::quat& rotation, Transform* parent) {
    GameObject* root = Instantiate(templateFile, parent);
    if (root != nullptr)
        root->GetTransform().SetPositionAndRotation(position, rotation);
    return root;
}

GameObject* Runtime::Clone(GameObject& source, Transform* parent) {
    return SceneFile::Clone(*this, source, parent);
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
