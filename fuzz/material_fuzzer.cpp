// Material files. Whatever the bytes: loading either fails with its error line, or gives a material whose
// properties read back as what they are, and whose copy holds the same.

#include <cstdint>

#include "engine/render/material_library.h"
#include "fuzz/fuzz_support.h"

namespace {

// Without the shipped assets, the only material file in this folder is the one written for the
// current input.
const fuzz::ScratchFolder& Folder() {
    return fuzz::TargetFolder<false>();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzz::InitializeTarget<false>();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The file name has to match the name given to Load below: "fuzz" stands for
    // materials/fuzz.json under the assets folder.
    fuzz::WriteInput(Folder().Assets() / "materials" / "fuzz.json", data, size);
    const std::shared_ptr<engine::Material> material =
        engine::MaterialLibrary::Load(Folder().Assets(), "fuzz");
    if (!material)
        return 0;
    fuzz::Require(engine::MaterialLibrary::IsCurrentAsset(*material),
                  "a loaded material is the current asset");
    // Cloned once, before the loop; each property listed by the original is then looked up in the
    // copy by its id.
    const std::shared_ptr<engine::Material> copy = material->Clone();
    for (const engine::MaterialProperty& property : material->Properties()) {
        fuzz::Require(!engine::Material::PropertyName(property.id).empty(), "a property has its name");
        // The type decides which fields of the property are compared; the others are not looked
        // at.
        switch (property.type) {
            case engine::MaterialPropertyType::Color:
                fuzz::Require(copy->GetColor(property.id) == property.color, "a copy keeps the colours");
                break;
            case engine::MaterialPropertyType::Float:
                // Compared exactly, with no tolerance, since copying should not change a bit of
                // the value. A NaN equals nothing, not even itself, so a material that loaded one
                // would stop here too.
                fuzz::Require(copy->GetFloat(property.id) == property.value, "a copy keeps the floats");
                break;
            case engine::MaterialPropertyType::Texture:
                // A texture property carries its scale and offset with it, so all three have to
                // match for the copy to count as the same.
                fuzz::Require(copy->GetTexture(property.id) == property.texture &&
                                  copy->GetTextureScale(property.id) == property.scale &&
                                  copy->GetTextureOffset(property.id) == property.offset,
                              "a copy keeps the textures");
                break;
        }
    }
    return 0;
}
