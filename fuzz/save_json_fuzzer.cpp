// Fuzzes the JSON save loader with arbitrary file contents. Each input either loads, and then saves and
// loads back to an equal object, or fails in one of the documented ways, leaving the file as it was.
// Anything else (a crash, a sanitizer report, another exception escaping) is a finding.

#include <cstddef>
#include <cstdint>

#include "core_extensions/save/json_saver.h"
#include "fuzz/save_fuzz_data.h"

using CoreExtensions::JsonSaver;
using namespace CoreExtensions::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = FuzzDataDirectory() / "data.json";
    static JsonSaver<FuzzData> saver;
    WriteInput(file, data, size);

    FuzzData loaded;
    try {
        loaded = saver.Load();
    } catch (const nlohmann::json::exception&) {
        Require(ReadBack(file) == std::string(reinterpret_cast<const char*>(data), size));
        return 0;
    } catch (const CoreExtensions::SaveDataError&) {
        Require(ReadBack(file) == std::string(reinterpret_cast<const char*>(data), size));
        return 0;
    }
    saver.Save(loaded);
    Require(saver.Load() == loaded);
    return 0;
}
