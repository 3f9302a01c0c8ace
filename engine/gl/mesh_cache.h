#pragma once
// The GPU's copies of meshes. A mesh is uploaded the first time it is drawn and again only when its
// version counter has moved (a mesh refilled in place, like the vision cone); a mesh nobody holds any
// more loses its buffers at the next sweep. Needs a current context.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

struct GpuMesh {
    uint32_t vertexArray = 0;
    uint32_t vertexBuffer = 0;
    uint32_t indexBuffer = 0;
    struct Range {
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
    };
    std::vector<Range> submeshes;
    uint64_t version = 0;
    std::weak_ptr<Mesh> source;
    // What the buffers hold, so that an edit which leaves the same data (a cone rebuilt where nothing
    // moved) is not sent to the driver again.
    std::vector<float> uploadedVertices;
    std::vector<uint32_t> uploadedIndices;
    bool isUploaded = false;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The mesh's buffers, uploaded first if the mesh is new or changed. The returned vertex array also
    // reads the model matrix columns (locations 3-6) per instance from the buffer bound by BindInstances.
    const GpuMesh& Prepare(const std::shared_ptr<Mesh>& mesh);
    // Points the instance attributes of the bound vertex array at `buffer`, starting `byteOffset` in.
    static void BindInstances(uint32_t buffer, size_t byteOffset);
    // Frees the buffers of meshes that no longer exist.
    void Sweep();

    // Uploads since the cache was made: what the version counters are meant to keep low.
    int64_t UploadCount() const { return uploads; }
    size_t Size() const { return meshes.size(); }

private:
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<int32_t, GpuMesh> meshes;
    std::vector<float> staging;
    std::vector<uint32_t> indexStaging;
    int64_t uploads = 0;
};

}  // namespace engine
