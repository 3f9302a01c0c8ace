#pragma once
// A small driver for tests and benchmarks: a runtime with its own throw-away data folder, a scene
// loaded from a file or from JSON text, and frames advanced at the fixed headless delta. Each harness has
// its own runtime, so two harnesses in one test run side by side; see RuntimeScope.

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/runtime.h"

namespace engine {

class Harness {
public:
    // `seed` seeds the runtime's random generator; the data folder is removed again on destruction.
    explicit Harness(uint64_t seed = 1, std::filesystem::path assetsDirectory = STONESPRINT_ASSETS_DIR);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Runtime& GetRuntime() { return *runtime; }
    Scene& GetScene() { return runtime->GetScene(); }
    ComponentRegistry& Components() { return runtime->Components(); }
    const std::filesystem::path& DataDirectory() const { return dataDirectory; }

    bool LoadScene(const std::filesystem::path& file) { return runtime->LoadScene(file); }
    // Loads a scene given as JSON text; false after one error line.
    bool LoadSceneText(const std::string& text, const std::string& sourceName = "test scene");

    void Advance(int64_t frames = 1);
    // Advances whole frames until at least `seconds` of unscaled time have passed. A float stands for the
    // roundest time it can hold (0.1f is a tenth of a second: six frames at 1/60 s). With a headless delta
    // of 0 or less no time would pass: one error line and no frame.
    void AdvanceSeconds(float seconds) { AdvanceTicks(Time::ToTicks(seconds)); }
    void AdvanceSeconds(double seconds) { AdvanceTicks(Time::ToTicks(seconds)); }

    // Component of type T on the object at `path`, or null.
    template <class T>
    T* Find(std::string_view path) {
        GameObject* object = GetScene().Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

private:
    void AdvanceTicks(int64_t ticks);

    std::filesystem::path dataDirectory;
    std::unique_ptr<Runtime> runtime;
};

}  // namespace engine
