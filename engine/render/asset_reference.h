#pragma once
// How scene files, clones and the inspector name materials and meshes. A material asset is named by its
// name under assets/materials/ ("stone"), a built-in mesh by its primitive name ("Cube"); a material or mesh
// made in code (a renderer's instance, a rebuilt cone) by "$material:<id>" / "$mesh:<id>", which finds the
// very same object while it lives, so a clone shares it as the original did. An empty text is none.
//
// Components list such fields with the helpers below instead of visitor.Field:
//   void Reflect(FieldVisitor& v) override { ReflectMaterials(v, "bgMaterials", bgMaterials); }

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class AssetReference {
public:
    static std::string OfMaterial(const std::shared_ptr<Material>& material);
    // Null for an empty text; null after one error line for a text that names nothing.
    static std::shared_ptr<Material> ToMaterial(std::string_view reference);
    static std::string OfMesh(const std::shared_ptr<Mesh>& mesh);
    static std::shared_ptr<Mesh> ToMesh(std::string_view reference);
    // The same without logging: for a text that names nothing, null with `problem` (when given) saying why
    // ("mesh 'Teapot' is not a built-in mesh (...)"); `problem` is left empty otherwise, an empty text too.
    // The To forms log exactly this line.
    static std::shared_ptr<Material> FindMaterial(std::string_view reference, std::string* problem = nullptr);
    static std::shared_ptr<Mesh> FindMesh(std::string_view reference, std::string* problem = nullptr);
};

// The field is visited as its reference text(s); when a reader gives other texts, they are resolved, and a
// text that names nothing is refused through FieldVisitor::RefuseField (a scene file holding it fails
// whole).
void ReflectMaterial(FieldVisitor& visitor, std::string_view name, std::shared_ptr<Material>& material);
void ReflectMaterials(FieldVisitor& visitor, std::string_view name,
                      std::vector<std::shared_ptr<Material>>& materials);
void ReflectMesh(FieldVisitor& visitor, std::string_view name, std::shared_ptr<Mesh>& mesh);

}  // namespace engine
