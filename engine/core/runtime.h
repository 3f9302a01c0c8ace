#pragma once
// Owns one running game: the scene, its routines, the systems plugged in from the layers above, the
// settings store and the resources; and runs one frame in the house order:
//   1 input  2 before-first-frame calls  3 physics steps (per-step calls, world, step waiters)
//   4 per-frame calls, frame/seconds/condition waiters, tweens  5 animation  6 late calls
//   7 drawing and GUI (windowed only)  8 delayed destroys, scene reload, freeing.
// A runtime owns its clocks, random generator and live-object table, so several can live side by side
// (two test harnesses, a headless race beside the windowed game) without disturbing each other; see
// RuntimeScope for which one the static facades read. A runtime lives and runs on the thread that made it;
// runtimes on different threads (the balance report's parallel races) share no mutable state.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/detail/runtime_context.h"
#include "engine/core/project_settings.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/runtime_scope.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/core/template_ref.h"
#include "engine/core/time.h"

namespace engine {

class AssetPathCache;
class Resources;
class SettingsStore;

struct RuntimeOptions {
    std::filesystem::path assetsDirectory = STONESPRINT_ASSETS_DIR;
    // Empty: the process's data directory (flag, environment, or the platform default).
    std::filesystem::path dataDirectory;
    uint64_t seed = 1;
    bool isWindowed = false;
    bool isEditor = false;
    // The settings (the saved progress among them) live only in memory and never reach the data folder:
    // a replay plays someone's recorded progress, not the player's.
    bool keepsSettingsInMemory = false;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current runtime: the one inside whose call or RuntimeScope the caller runs, else the most
    // recently created one that still lives. Only while HasCurrent(): without one, an assertion stops the
    // program (a programming error; code that may run without a runtime asks HasCurrent() first).
    static Runtime& Current();
    static bool HasCurrent();
    // Whether the current runtime plays inside an editor; false without one, and for every build we ship.
    static bool IsEditor() { return HasCurrent() && Current().Options().isEditor; }

    Scene& GetScene() { return *scene; }
    RoutineScheduler& Routines() { return routines; }
    ComponentRegistry& Components() { return registry; }
    ProjectSettings& Project() { return project; }
    SettingsStore& Settings();
    Resources& GetResources();
    const RuntimeOptions& Options() const { return options; }

    // A second system of a type already added is not made: one error line, and the first one is returned.
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        if (T* existing = GetSystem<T>()) {
            LogDuplicateSystem(typeid(T));
            return *existing;
        }
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& raw = *system;
        systemIndex[std::type_index(typeid(T))] = system.get();
        systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        auto found = systemIndex.find(std::type_index(typeid(T)));
        return found == systemIndex.end() ? nullptr : static_cast<T*>(found->second);
    }

    // Loads a scene file; it becomes the scene that reloads go back to. False after one error line.
    bool LoadScene(const std::filesystem::path& file);
    // Ends everything a race made and starts afresh as a runtime just made with `seed` would: every
    // object, routine and system goes (the caller installs its systems again), the clocks stand at 0, the
    // random generator starts from `seed`, the settings store is read again on first use, the objects kept
    // found are forgotten and no scene is loaded. What was read from disk stays: the project settings,
    // the registered component types, the resolved asset paths, the parsed scene and template files, the
    // templates' copies for their instances and the materials the race still used (NoteLoaded).
    // Call it between frames.
    void Reset(uint64_t seed);
    // Destroys everything and loads the first scene again, at the end of this frame.
    void RequestSceneReload() { isReloadRequested = true; }
    // Forgets the scene and template files read so far, with the templates' copies and the materials kept,
    // so the next load reads them from disk again (a designer's edit of a level while the game runs). Call
    // it between frames.
    void ForgetTemplates();
    // Places a fresh copy of a template file's authored state (its one top-level object); null after one
    // error line. With a pose, the copy stands there (world) before any of its components is created.
    GameObject* Instantiate(const TemplateRef& templateFile, Transform* parent = nullptr);
    GameObject* Instantiate(const TemplateRef& templateFile, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    // A fresh copy of a live object, made in memory; references inside the copied tree point into the
    // copy, references outside it stay. With a pose, as for Instantiate.
    GameObject* Clone(GameObject& source, Transform* parent = nullptr);
    GameObject* Clone(GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                      Transform* parent = nullptr);
    // The file an asset reference from a data file names (relative to the assets folder), symlinks
    // followed; nullopt, with the reason in `problem` when given ("the path leaves the assets folder"),
    // when it is absolute, climbs out with "..", leads outside through a symlink or cannot be resolved.
    std::optional<std::filesystem::path> AssetPath(std::string_view relative,
                                                   std::string* problem = nullptr) const;
    // Every asset reference this runtime resolved: a level change after the first load finds its files
    // here, without asking the file system again.
    AssetPathCache& AssetPaths() const { return *assetPaths; }
    // The parsed template file (a path relative to the assets folder, already normalised), read once and
    // kept; null, with the reason in `problem` when given, when it leaves the assets folder, cannot be read
    // or is not JSON.
    const nlohmann::json* TemplateDocument(const std::string& file, std::string* problem = nullptr);
    // A template file's document (from TemplateDocument) with an instance's parameters and overrides
    // applied, made once per runtime for each different instance and kept with the template; null with
    // `problem` for a bad parameter or override.
    const nlohmann::json* PreparedTemplate(const std::string& file, const nlohmann::json& document,
                                           const nlohmann::json& instance, std::string& problem);
    // The parsed scene file, read once and kept by its canonical path, so a reload (a level change) parses
    // nothing; null, with the reason in `problem` when given, when it cannot be read or is not JSON (a
    // failure is not kept: the next load reads the file again).
    const nlohmann::json* SceneDocument(const std::filesystem::path& file, std::string* problem = nullptr);

    // A read-only thing loaded from disk (a material): from the next reset or reload on, the runtime holds
    // the ones still in use then, so the races after find them without the disk. ForgetTemplates() lets
    // them go with the files.
    void NoteLoaded(const std::shared_ptr<const void>& asset);

    // One frame of `unscaledDelta` seconds. A float delta stands for the roundest time it can hold (see
    // Time::ToTicks), so Frame(0.02f) is exactly one physics step. Never from inside a frame of this
    // runtime (an assertion stops that).
    void Frame(float unscaledDelta) { FrameOfTicks(Time::ToTicks(unscaledDelta)); }
    void Frame(double unscaledDelta) { FrameOfTicks(Time::ToTicks(unscaledDelta)); }
    // One frame of the fixed headless delta (1/60 s unless set).
    void Frame() { FrameOfTicks(headlessDeltaTicks); }
    void SetHeadlessDelta(float seconds) { headlessDeltaTicks = Time::ToTicks(seconds); }
    void SetHeadlessDelta(double seconds) { headlessDeltaTicks = Time::ToTicks(seconds); }
    int64_t HeadlessDeltaTicks() const { return headlessDeltaTicks; }
    // This runtime's clocks, whichever runtime is current.
    const detail::Clock& GameClock() const;

private:
    friend class RuntimeScope;
    void FrameOfTicks(int64_t unscaledTicks);
    void AdvanceClock(int64_t unscaledTicks);
    template <class Call>
    void ForEachSystem(Call call);
    void RunPhysicsSteps();
    void EndFrame();
    void ReloadScene();
    // Destroys every object, routine and system (the destructor and Reset).
    void EndRace();
    // Holds what was loaded and is still in use, before a reset or reload lets the scene's hold go.
    void KeepLoaded();
    static void LogDuplicateSystem(const std::type_info& type);
    // Makes `previous` current again, or the newest live runtime when `previous` died meanwhile.
    static void RestoreCurrent(detail::RuntimeContext* previous);

    RuntimeOptions options;
    // Made before and gone after everything that uses it.
    detail::RuntimeContext context;
    // The live runtimes in creation order.
    Runtime* older = nullptr;
    Runtime* newer = nullptr;
    ComponentRegistry registry;
    ProjectSettings project;
    RoutineScheduler routines;
    std::unique_ptr<Scene> scene;
    std::vector<std::unique_ptr<System>> systems;
    std::map<std::type_index, System*> systemIndex;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AssetPathCache> assetPaths;
    std::unique_ptr<Resources> resources;
    std::map<std::string, std::unique_ptr<nlohmann::json>> templateCache;
    // Template copies by file and the instance's parameters and overrides as text.
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> preparedTemplates;
    // Scene files by canonical path, and the canonical path of each path asked for.
    std::map<std::filesystem::path, std::unique_ptr<nlohmann::json>> sceneCache;
    std::map<std::filesystem::path, std::filesystem::path> canonicalScenePaths;
    // NoteLoaded: loaded since the last reset or reload, and held across them.
    std::map<const void*, std::weak_ptr<const void>> loadedAssets;
    std::map<const void*, std::shared_ptr<const void>> keptAssets;
    std::filesystem::path firstScene;
    int64_t headlessDeltaTicks = Time::kDefaultHeadlessDeltaTicks;
    bool isReloadRequested = false;
    bool isInFrame = false;
};

}  // namespace engine
