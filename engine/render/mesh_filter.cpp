/*
 * Exposes the filter's mesh reference to field visitors as "mesh".
 */
#include "engine/render/mesh_filter.h"

#include "engine/render/asset_reference.h"

namespace engine {

void MeshFilter::Reflect(FieldVisitor& visitor) {
    ReflectMesh(visitor, "mesh", mesh);
}

}  // namespace engine
