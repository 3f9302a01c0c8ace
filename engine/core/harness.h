#pragma once
// A small driver for tests and benchmarks: a runtime with its own throw-away data folder, a scene
// loaded from a file or from JSON text, and frames advanced at the fixed headless delta.

#include <filesystem>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/runtime.h"

namespace engine {

class Harness {
public:
    // `seed` seeds the global random generator; the data folder is removed again on destruction.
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

    void Advance(int frames = 1);
    // Advances whole frames until at least `seconds` of unscaled time have passed.
    void AdvanceSeconds(float seconds);

    // Component of type T on the object at `path`, or null.
    template <class T>
    T* Find(std::string_view path) {
        GameObject* object = GetScene().Find(path);
        return object != nullptr ? object->GetComponent<T>() : nullptr;
    }

private:
    std::filesystem::path dataDirectory;
    std::unique_ptr<Runtime> runtime;
};

}  // namespace engine
