// Fuzzes the binary save loader with arbitrary file contents. Each input either loads, and then saves and
// loads back to an object that saves to the same bytes, or fails with cereal::Exception ("Deserialization
// failed due to:"), leaving the file as it was. Anything else (a crash, a sanitizer report, an allocation the
// file could not justify, another exception escaping) is a finding.

#include <cstddef>
#include <cstdint>

#include "core_extensions/save/binary_saver.h"
#include "fuzz/save_fuzz_data.h"

using CoreExtensions::BinarySaver;
using namespace CoreExtensions::fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = FuzzDataDirectory() / "data.bin";
    static BinarySaver<FuzzData> saver;
    const std::string input(reinterpret_cast<const char*>(data), size);
    WriteInput(file, data, size);

    FuzzData loaded;
    try {
        loaded = saver.Load();
    } catch (const cereal::Exception&) {
        Require(ReadBack(file) == input);
        return 0;
    }
    // Compared as bytes, so a NaN read from the file counts as equal to itself. (Not against the input: a
    // map read with a key twice keeps one, so its second save is shorter.)
    saver.Save(loaded);
    const std::string written = ReadBack(file);
    saver.Save(saver.Load());
    Require(ReadBack(file) == written);
    return 0;
}
