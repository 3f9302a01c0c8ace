/*
 * Keeps a mesh's arrays consistent while they are filled, edited, measured and copied. Setters
 * check their input in full before storing it, so a refused call logs one error and leaves the
 * mesh as it was. Stored triangle indices stay below the vertex count, and RecalculateNormals
 * reads the vertices relying on that. Filling therefore starts with the vertices; normals, texture
 * coordinates and triangles are then checked against their count. Accepted geometry edits end in
 * Touch.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"

namespace engine {
namespace {

// Unique across every runtime and thread: references name live meshes by it.
int32_t NextMeshId() {
    // Relaxed order is enough, since the counter guards no other data. fetch_add returns the old
    // value, so the first mesh gets 0 + 1 = 1.
    static std::atomic<int32_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

// One triangle list exists from the start to match subMeshCount = 1; loops index triangles up to
// subMeshCount without a further check.
Mesh::Mesh(std::string meshName) : id(NextMeshId()), name(std::move(meshName)), triangles(1) {}

std::shared_ptr<Mesh> Mesh::Clone() const {
    // The constructor draws a new id, and the copy's version starts from 0 instead of following
    // the source, so versions compare only between states of one mesh.
    auto copy = std::make_shared<Mesh>(name);
    copy->vertices = vertices;
    copy->normals = normals;
    copy->uvs = uvs;
    copy->triangles = triangles;
    copy->subMeshCount = subMeshCount;
    copy->blendShapes = blendShapes;
    copy->bounds = bounds;
    return copy;
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uvs.clear();
    // The inner lists are emptied one by one because clearing the outer vector would destroy them
    // and free their memory.
    for (auto& list : triangles)
        list.clear();
    blendShapes.clear();
    bounds = {};
    Touch();
}

bool Mesh::IndicesFit(std::span<const uint32_t> indices, size_t count) const {
    return std::all_of(indices.begin(), indices.end(), [count](uint32_t index) { return index < count; });
}

// Lists past subMeshCount need no check, as SetSubMeshCount empties them. With a highest index of
// 5, six vertices pass and five are refused. Bounds are not recomputed here.
void Mesh::SetVertices(std::span<const glm::vec3> newVertices) {
    for (int32_t submesh = 0; submesh < subMeshCount; ++submesh) {
        if (!IndicesFit(triangles[static_cast<size_t>(submesh)], newVertices.size())) {
            Log::Error("Mesh '" + name + "': " + std::to_string(newVertices.size()) +
                       " vertices are fewer than its triangles use; clear the triangles first");
            return;
        }
    }
    vertices.assign(newVertices.begin(), newVertices.end());
    // Attributes of matching size survive, so moving vertices without changing their number keeps
    // the old normals; call RecalculateNormals if the shape changed.
    if (normals.size() != vertices.size())
        normals.clear();
    if (uvs.size() != vertices.size())
        uvs.clear();
    Touch();
}

void Mesh::SetNormals(std::span<const glm::vec3> newNormals) {
    if (!newNormals.empty() && newNormals.size() != vertices.size()) {
        Log::Error("Mesh '" + name + "': " + std::to_string(newNormals.size()) + " normals for " +
                   std::to_string(vertices.size()) + " vertices; give one per vertex");
        return;
    }
    normals.assign(newNormals.begin(), newNormals.end());
    Touch();
}

void Mesh::SetUVs(std::span<const glm::vec2> newUVs) {
    if (!newUVs.empty() && newUVs.size() != vertices.size()) {
        Log::Error("Mesh '" + name + "': " + std::to_string(newUVs.size()) + " texture coordinates for " +
                   std::to_string(vertices.size()) + " vertices; give one per vertex");
        return;
    }
    uvs.assign(newUVs.begin(), newUVs.end());
    Touch();
}

void Mesh::SetTriangles(std::span<const uint32_t> indices, int32_t submesh, bool calculateBounds) {
    if (submesh < 0 || submesh >= subMeshCount) {
        Log::Error("Mesh '" + name + "' has no submesh " + std::to_string(submesh) + " (it has " +
                   std::to_string(subMeshCount) + ")");
        return;
    }
    if (indices.size() % 3 != 0) {
        Log::Error("Mesh '" + name + "': " + std::to_string(indices.size()) +
                   " triangle indices is not a whole number of triangles");
        return;
    }
    // Checked against the vertices held now, so SetVertices has to come first: with 4 vertices the
    // indices 0 to 3 pass. An empty list passes too and empties the submesh.
    if (!IndicesFit(indices, vertices.size())) {
        Log::Error("Mesh '" + name + "': a triangle index is beyond its " + std::to_string(vertices.size()) +
                   " vertices");
        return;
    }
    triangles[static_cast<size_t>(submesh)].assign(indices.begin(), indices.end());
    if (calculateBounds)
        RecalculateBounds();
    Touch();
}

void Mesh::SetSubMeshCount(int32_t count) {
    if (count < 1) {
        Log::Error("Mesh '" + name + "': a mesh needs at least one submesh, not " + std::to_string(count));
        return;
    }
    if (static_cast<size_t>(count) > triangles.size())
        triangles.resize(static_cast<size_t>(count));
    // Dropped lists are emptied, so going from 3 submeshes to 1 and back to 2 shows an empty
    // second list, without the old triangles.
    for (size_t i = static_cast<size_t>(count); i < triangles.size(); ++i)
        triangles[i].clear();
    subMeshCount = count;
    Touch();
}

std::span<const uint32_t> Mesh::Triangles(int32_t submesh) const {
    if (submesh < 0 || submesh >= subMeshCount)
        return {};
    return triangles[static_cast<size_t>(submesh)];
}

size_t Mesh::IndexCount() const {
    size_t count = 0;
    for (int32_t submesh = 0; submesh < subMeshCount; ++submesh)
        count += triangles[static_cast<size_t>(submesh)].size();
    return count;
}

void Mesh::SetBounds(const Bounds& newBounds) {
    bounds = newBounds;
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
    } else {
        // Starting from a real vertex keeps the origin out of the box: x values 2 and 5 give 2 to
        // 5, where a start at zero would give 0 to 5.
        glm::vec3 low = vertices.front();
        glm::vec3 high = vertices.front();
        for (const glm::vec3& vertex : vertices) {
            low = glm::min(low, vertex);
            high = glm::max(high, vertex);
        }
        bounds = Bounds::FromMinMax(low, high);
    }
    Touch();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    for (int32_t submesh = 0; submesh < subMeshCount; ++submesh) {
        const auto& list = triangles[static_cast<size_t>(submesh)];
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            const glm::vec3& a = vertices[list[i]];
            const glm::vec3& b = vertices[list[i + 1]];
            const glm::vec3& c = vertices[list[i + 2]];
            // Unnormalised: its length is twice the area, which weights big faces more.
            const glm::vec3 face = glm::cross(b - a, c - a);
            // With a = (0, 0, 0), b = (0, 0, 2) and c = (2, 0, 0) the face is (0, 4, 0) for an
            // area of 2. Faces sharing an index are smoothed together; a position repeated under
            // another index keeps its edge hard.
            normals[list[i]] += face;
            normals[list[i + 1]] += face;
            normals[list[i + 2]] += face;
        }
    }
    for (glm::vec3& normal : normals) {
        const float length = glm::length(normal);
        // A vertex no triangle uses, or whose faces cancel out, sums to zero; dividing by that
        // length would give NaN.
        normal = length > 0.0f ? normal / length : glm::vec3(0.0f);
    }
    Touch();
}

bool Mesh::AddBlendShape(std::string shapeName, std::span<const glm::vec3> deltaVertices,
                         std::span<const glm::vec3> deltaNormals) {
    if (GetBlendShapeIndex(shapeName) >= 0) {
        Log::Error("Mesh '" + name + "' already has a blend shape named '" + shapeName + "'");
        return false;
    }
    if (deltaVertices.size() != vertices.size() ||
        (!deltaNormals.empty() && deltaNormals.size() != vertices.size())) {
        Log::Error("Mesh '" + name + "': blend shape '" + shapeName + "' needs one offset per vertex (" +
                   std::to_string(vertices.size()) + ")");
        return false;
    }
    // The name is moved only here, after the last message that needs it.
    blendShapes.push_back({std::move(shapeName),
                           {deltaVertices.begin(), deltaVertices.end()},
                           {deltaNormals.begin(), deltaNormals.end()}});
    Touch();
    return true;
}

const std::string& Mesh::GetBlendShapeName(int32_t index) const {
    const BlendShape* shape = GetBlendShape(index);
    return shape != nullptr ? shape->name : EmptyText();
}

int32_t Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
    for (size_t i = 0; i < blendShapes.size(); ++i) {
        if (blendShapes[i].name == shapeName)
            return static_cast<int32_t>(i);
    }
    return -1;
}

const BlendShape* Mesh::GetBlendShape(int32_t index) const {
    if (index < 0 || index >= BlendShapeCount())
        return nullptr;
    // Points into the vector, so adding or clearing blend shapes can leave it dangling.
    return &blendShapes[static_cast<size_t>(index)];
}

void Mesh::ClearBlendShapes() {
    blendShapes.clear();
    Touch();
}

// Counts capacity, not size, so Clear does not lower the vertex and index figures; the blend
// shapes' own offset arrays are freed with their shapes.
size_t Mesh::CapacityBytes() const {
    size_t bytes = vertices.capacity() * sizeof(glm::vec3) + normals.capacity() * sizeof(glm::vec3) +
                   uvs.capacity() * sizeof(glm::vec2) + triangles.capacity() * sizeof(std::vector<uint32_t>);
    for (const auto& list : triangles)
        bytes += list.capacity() * sizeof(uint32_t);
    bytes += blendShapes.capacity() * sizeof(BlendShape);
    for (const BlendShape& shape : blendShapes) {
        bytes += (shape.deltaVertices.capacity() + shape.deltaNormals.capacity()) * sizeof(glm::vec3);
    }
    return bytes;
}

}  // namespace engine
