/*
 * Keeps one vertex array with a vertex and an index buffer for each mesh id. Prepare creates the
 * GL objects when it first meets a mesh, and Upload interleaves the mesh's data in staging memory
 * shared by all meshes, sending it only if it differs from what the buffers hold. A drawer then
 * binds the vertex array and calls BindInstances to aim the matrix columns. Sweep drops entries
 * whose mesh has died, and the destructor frees the rest.
 */
#include "engine/gl/mesh_cache.h"

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {
namespace {

constexpr GLsizei kVertexStride = 8 * sizeof(float);  // position, normal, texture coordinate
constexpr GLsizei kInstanceStride = sizeof(glm::mat4);

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

MeshCache::~MeshCache() {
    for (auto& entry : meshes)
        Free(entry.second);
}

const GpuMesh& MeshCache::Prepare(const std::shared_ptr<Mesh>& mesh) {
    auto [found, isNew] = meshes.try_emplace(mesh->Id());
    // This reference survives later insertions, since unordered_map does not move its elements on
    // a rehash; it ends when Sweep erases the entry.
    GpuMesh& gpu = found->second;
    if (isNew) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kVertexStride, Offset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kVertexStride, Offset(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kVertexStride, Offset(6 * sizeof(float)));
        // A mat4 attribute fills four vec4 locations. Divisor 1 advances them once per instance;
        // their pointers wait for BindInstances.
        for (GLuint column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(3 + column);
            glVertexAttribDivisor(3 + column, 1);
        }
        // The index buffer binding is stored in the vertex array, so it is made while the array is
        // bound. Upload relies on it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glBindVertexArray(0);
        gpu.source = mesh;
        Upload(*mesh, gpu);
    } else if (gpu.version != mesh->Version() || gpu.source.lock() != mesh) {
        // Reached also when the version matches but the entry's weak pointer leads to a different
        // mesh object.
        gpu.source = mesh;
        Upload(*mesh, gpu);
    }
    return gpu;
}

void MeshCache::BindInstances(uint32_t buffer, size_t byteOffset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (GLuint column = 0; column < 4; ++column) {
        // For a byteOffset of 128, column 2 starts at 128 + 32 = 160.
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              Offset(byteOffset + column * sizeof(glm::vec4)));
    }
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    const auto& vertices = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.UVs();
    staging.resize(vertices.size() * 8);
    for (size_t i = 0; i < vertices.size(); ++i) {
        float* vertex = &staging[i * 8];
        // Short or empty arrays are filled out: a missing normal points up, a missing texture
        // coordinate is zero.
        const glm::vec3 normal = i < normals.size() ? normals[i] : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::vec2 uv = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
        vertex[0] = vertices[i].x;
        vertex[1] = vertices[i].y;
        vertex[2] = vertices[i].z;
        vertex[3] = normal.x;
        vertex[4] = normal.y;
        vertex[5] = normal.z;
        vertex[6] = uv.x;
        vertex[7] = uv.y;
    }
    indexStaging.clear();
    gpu.submeshes.clear();
    for (int32_t submesh = 0; submesh < mesh.SubMeshCount(); ++submesh) {
        const auto triangles = mesh.Triangles(submesh);
        // Recorded before the indices are appended: submeshes of 6 and 12 indices get the ranges
        // (0, 6) and (6, 12).
        gpu.submeshes.push_back(
            {static_cast<uint32_t>(indexStaging.size()), static_cast<uint32_t>(triangles.size())});
        indexStaging.insert(indexStaging.end(), triangles.begin(), triangles.end());
    }
    // Set before the early return, so an edit that changed nothing is not staged and compared
    // again at the next Prepare.
    gpu.version = mesh.Version();
    if (gpu.isUploaded && gpu.uploadedVertices == staging && gpu.uploadedIndices == indexStaging)
        return;
    gpu.uploadedVertices.assign(staging.begin(), staging.end());
    gpu.uploadedIndices.assign(indexStaging.begin(), indexStaging.end());
    gpu.isUploaded = true;
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size() * sizeof(float)), staging.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexStaging.size() * sizeof(uint32_t)),
                 indexStaging.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    ++uploads;
}

void MeshCache::Sweep() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            Free(it->second);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshCache::Free(GpuMesh& gpu) {
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vertexArray);
}

}  // namespace engine
