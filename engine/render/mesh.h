#pragma once
// Geometry the drawer uploads: vertices, normals, texture coordinates, triangle lists (one per submesh, one
// material each), explicit bounds and named blend shapes. A mesh is refilled in place: Clear and the setters
// keep every array's capacity, so a mesh rebuilt every physics step (the vision cone) stops allocating once
// it has seen its largest size. Version() changes with every edit, so the drawer re-uploads only then.
//
// Front faces wind clockwise seen from the front: for a triangle (a, b, c) the face normal is
// cross(b - a, c - a), as for the vision cone's fan (apex, left ray, right ray) seen from above.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/bounds.h"

namespace engine {

class MeshBuilder;

// One named blend shape: offsets added to the vertices (and normals) at full weight, 100.
struct BlendShape {
    std::string name;
    std::vector<glm::vec3> deltaVertices;
    std::vector<glm::vec3> deltaNormals;  // empty, or one per vertex
};

class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // A separate copy with its own identity (and a fresh Id).
    std::shared_ptr<Mesh> Clone() const;

    // Unique for the whole run; scene files and clones refer to meshes made in code by it.
    int32_t Id() const { return id; }
    const std::string& Name() const { return name; }
    void SetName(std::string newName) { name = std::move(newName); }

    // Empties vertices, normals, texture coordinates, triangles and blend shapes; keeps the capacity of the
    // arrays and the submesh count, so a refill of the same size allocates nothing.
    void Clear();

    // Replaces the vertices. Refused (one error line) when the triangles refer to vertices beyond the new
    // count. Normals and texture coordinates that no longer match the count are emptied.
    void SetVertices(std::span<const glm::vec3> newVertices);
    // Empty, or exactly one per vertex; anything else is refused with one error line.
    void SetNormals(std::span<const glm::vec3> newNormals);
    void SetUVs(std::span<const glm::vec2> newUVs);
    // Three indices per triangle, each below the vertex count; otherwise refused with one error line. A
    // submesh beyond the current count is refused too (SetSubMeshCount first). Recomputes the bounds from
    // the vertices unless told not to; SetBounds afterwards overrides them.
    void SetTriangles(std::span<const uint32_t> indices, int32_t submesh = 0, bool calculateBounds = true);
    // At least 1. Growing adds empty triangle lists; shrinking drops the last ones.
    void SetSubMeshCount(int32_t count);

    const std::vector<glm::vec3>& Vertices() const { return vertices; }
    const std::vector<glm::vec3>& Normals() const { return normals; }
    const std::vector<glm::vec2>& UVs() const { return uvs; }
    // The triangle list of a submesh; empty for a submesh that does not exist.
    std::span<const uint32_t> Triangles(int32_t submesh = 0) const;
    int32_t SubMeshCount() const { return subMeshCount; }
    size_t VertexCount() const { return vertices.size(); }
    // Indices of every submesh together.
    size_t IndexCount() const;

    const Bounds& GetBounds() const { return bounds; }
    // Explicit bounds, kept until the next recalculation (the vision cone uses a huge box so it is never
    // culled).
    void SetBounds(const Bounds& newBounds);
    void RecalculateBounds();
    // Smooth normals: area-weighted face normals summed per vertex.
    void RecalculateNormals();

    // Blend shapes. A name must be unique and the deltas must have one entry per vertex (normals may be
    // empty); otherwise the shape is refused with one error line and false.
    bool AddBlendShape(std::string shapeName, std::span<const glm::vec3> deltaVertices,
                       std::span<const glm::vec3> deltaNormals = {});
    int32_t BlendShapeCount() const { return static_cast<int32_t>(blendShapes.size()); }
    // Empty text for an index that does not exist.
    const std::string& GetBlendShapeName(int32_t index) const;
    // The first shape of that exact name, or -1.
    int32_t GetBlendShapeIndex(std::string_view shapeName) const;
    // Null for an index that does not exist.
    const BlendShape* GetBlendShape(int32_t index) const;
    void ClearBlendShapes();

    // Changes with every edit.
    uint64_t Version() const { return version; }
    // Bytes reserved by all arrays together: what a refill in place must not grow.
    size_t CapacityBytes() const;

private:
    friend class MeshBuilder;
    void Touch() { ++version; }
    bool IndicesFit(std::span<const uint32_t> indices, size_t count) const;

    int32_t id = 0;
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    // Never shrinks below the largest submesh count seen, so the lists keep their capacity.
    std::vector<std::vector<uint32_t>> triangles;
    int32_t subMeshCount = 1;
    std::vector<BlendShape> blendShapes;
    Bounds bounds;
    uint64_t version = 0;
};

}  // namespace engine
