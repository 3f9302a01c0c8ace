/*
 * Generates the vertices, normals, texture coordinates and triangles of basic shapes straight into
 * a Mesh, replacing what it held. Apart from Fan, the shapes are written through a Writer: its
 * constructor empties the mesh, Vertex returns indices that Triangle and Quad join, and its
 * destructor finishes the bounds. Sphere, Capsule and Cylinder turn a profile with Lathe; Cylinder
 * and Cone close flat ends with Disc. Because Triangle takes the winding from the vertex normals,
 * shape code may list corners in either direction, but its normals have to be right. Primitive
 * caches one shared mesh per kind.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <vector>

namespace engine {

// Appends straight into the mesh's arrays (capacity kept by Clear) and orients every triangle so that its
// face normal agrees with its vertex normals.
class MeshBuilder::Writer {
public:
    explicit Writer(Mesh& target) : mesh(target) {
        mesh.Clear();
        // Clear keeps the submesh count, so it is set back here: shapes are written to list 0
        // alone.
        mesh.subMeshCount = 1;
        for (size_t i = 1; i < mesh.triangles.size(); ++i)
            mesh.triangles[i].clear();
    }
    // Bounds can only be measured after the last vertex, and the end of the building function's
    // scope is that moment. The mesh has to outlive the writer.
    ~Writer() {
        mesh.RecalculateBounds();
        mesh.Touch();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The three arrays grow together, which keeps the one-per-vertex rule without going through
    // Mesh's checked setters.
    uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
        mesh.vertices.push_back(position);
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(uv);
        return static_cast<uint32_t>(mesh.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const glm::vec3& pa = mesh.vertices[a];
        const glm::vec3 face = glm::cross(mesh.vertices[b] - pa, mesh.vertices[c] - pa);
        // The collapsed triangles of a pole have no area and would only cost the drawer.
        if (face == glm::vec3(0.0f))
            return;
        // The summed normals only decide the side. For the flat Quad facing -z, corners (a, b, c)
        // give a face along +z, the dot product is negative, and (a, c, b) is stored.
        const glm::vec3 outward = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
        if (glm::dot(face, outward) < 0.0f)
            std::swap(b, c);
        auto& list = mesh.triangles[0];
        list.push_back(a);
        list.push_back(b);
        list.push_back(c);
    }
    // Corners in order around the quad.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Splits along the diagonal from a to c. Each half is oriented or dropped by itself, so a
        // quad with two neighbouring corners in one place, as at a pole, still leaves one
        // triangle.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    void Reserve(size_t vertexCount, size_t indexCount) {
        mesh.vertices.reserve(vertexCount);
        mesh.normals.reserve(vertexCount);
        mesh.uvs.reserve(vertexCount);
        mesh.triangles[0].reserve(indexCount);
    }
    Mesh& Target() { return mesh; }

private:
    Mesh& mesh;
};

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// One ring of a shape turned around the y axis: its height, radius and the profile's normal there
// (x: outward, y: up).
struct Ring {
    float y;
    float radius;
    glm::vec2 normal;
    float v;  // texture coordinate along the profile
};

// Turns the profile around y: `segments` + 1 vertices per ring (the seam is doubled for the texture),
// neighbouring rings joined by quads.
void Lathe(auto& writer, const std::vector<Ring>& rings, int32_t segments) {
    // With 8 segments a ring has 9 vertices: the last sits where the first does but carries u = 1
    // instead of 0, so the texture does not run backwards across the closing quad.
    const uint32_t perRing = static_cast<uint32_t>(segments) + 1;
    const uint32_t first = static_cast<uint32_t>(writer.Target().VertexCount());
    for (const Ring& ring : rings) {
        for (int32_t i = 0; i <= segments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(segments);
            const float angle = u * kTwoPi;
            // Cos and sin of a rounded full turn need not return to exactly 1 and 0; fixed values
            // put both seam columns in the same place, without a crack.
            const float c = i == segments ? 1.0f : std::cos(angle);
            const float s = i == segments ? 0.0f : std::sin(angle);
            const glm::vec3 position{ring.radius * c, ring.y, ring.radius * s};
            const glm::vec3 normal{ring.normal.x * c, ring.normal.y, ring.normal.x * s};
            writer.Vertex(position, normal, {u, ring.v});
        }
    }
    // Joins ring r to the next: with 9 vertices per ring, quad i = 2 of the first band uses 2, 3,
    // 12 and 11 when first is 0.
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const uint32_t top = first + static_cast<uint32_t>(r) * perRing;
        const uint32_t bottom = top + perRing;
        for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
            writer.Quad(top + i, top + i + 1, bottom + i + 1, bottom + i);
        }
    }
}

// A flat disc at height y facing `up` (+1) or down (-1): a centre and a ring.
void Disc(auto& writer, float y, float radius, float facing, int32_t segments) {
    // The disc has its own vertices even where a side wall ends at the same rim, because a sharp
    // edge needs a vertical normal here.
    const glm::vec3 normal{0.0f, facing, 0.0f};
    const uint32_t centre = writer.Vertex({0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    for (int32_t i = 0; i <= segments; ++i) {
        const float angle = static_cast<float>(i) / static_cast<float>(segments) * kTwoPi;
        const float c = i == segments ? 1.0f : std::cos(angle);
        const float s = i == segments ? 0.0f : std::sin(angle);
        writer.Vertex({radius * c, y, radius * s}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    // The rim's first point is repeated at its end, so the last triangle needs no wrap back to the
    // start.
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
        writer.Triangle(centre, centre + 1 + i, centre + 2 + i);
}

}  // namespace

void MeshBuilder::Box(Mesh& mesh, const glm::vec3& size) {
    Writer writer(mesh);
    // Six faces of four corners and two triangles: 24 vertices, 36 indices. Faces share no
    // corners, since each needs its own normal.
    writer.Reserve(24, 36);
    const glm::vec3 half = size * 0.5f;
    struct Face {
        glm::vec3 normal, u, v;
    };
    const std::array<Face, 6> faces = {{
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    }};
    for (const Face& face : faces) {
        // For size (2, 4, 6), half is (1, 2, 3): the +x face has its centre at (1, 0, 0), u = (0,
        // 0, -3) and v = (0, 2, 0), so corner a is (1, -2, 3).
        const glm::vec3 centre = face.normal * half;
        const glm::vec3 u = face.u * half;
        const glm::vec3 v = face.v * half;
        const uint32_t a = writer.Vertex(centre - u - v, face.normal, {0, 0});
        const uint32_t b = writer.Vertex(centre + u - v, face.normal, {1, 0});
        const uint32_t c = writer.Vertex(centre + u + v, face.normal, {1, 1});
        const uint32_t d = writer.Vertex(centre - u + v, face.normal, {0, 1});
        writer.Quad(a, b, c, d);
    }
}

void MeshBuilder::Sphere(Mesh& mesh, float radius, int32_t longitudeSegments, int32_t latitudeSegments) {
    // The least counts that still enclose a volume: 3 by 2 makes two three-sided pyramids base to
    // base. They also keep the divisions below away from zero.
    longitudeSegments = std::max(longitudeSegments, 3);
    latitudeSegments = std::max(latitudeSegments, 2);
    Writer writer(mesh);
    std::vector<Ring> rings;
    rings.reserve(static_cast<size_t>(latitudeSegments) + 1);
    for (int32_t j = 0; j <= latitudeSegments; ++j) {
        const float theta = static_cast<float>(j) / static_cast<float>(latitudeSegments) * kPi;
        // Exact poles, so their collapsed triangles are recognised and left out.
        const float s = (j == 0 || j == latitudeSegments) ? 0.0f : std::sin(theta);
        const float c = j == 0 ? 1.0f : (j == latitudeSegments ? -1.0f : std::cos(theta));
        rings.push_back({radius * c,
                         radius * s,
                         {s, c},
                         1.0f - static_cast<float>(j) / static_cast<float>(latitudeSegments)});
    }
    Lathe(writer, rings, longitudeSegments);
}

void MeshBuilder::Capsule(Mesh& mesh, float radius, float height, int32_t segments, int32_t capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    // Half the straight part between the cap centres. Radius 0.5 and height 2 give half = 0.5 and
    // total = 2; with height 0.8 half is held at 0, and the result is a sphere 1 high.
    const float half = std::max(0.0f, height * 0.5f - radius);
    const float total = 2.0f * half + 2.0f * radius;
    Writer writer(mesh);
    std::vector<Ring> rings;
    auto add = [&](float theta, float centreY, bool isTopPole, bool isBottomPole) {
        const float s = (isTopPole || isBottomPole) ? 0.0f : std::sin(theta);
        const float c = isTopPole ? 1.0f : (isBottomPole ? -1.0f : std::cos(theta));
        const float y = centreY + radius * c;
        const float v = total > 0.0f ? (y + total * 0.5f) / total : 0.5f;
        rings.push_back({y, radius * s, {s, c}, v});
    };
    for (int32_t k = 0; k <= capRings; ++k) {
        add(static_cast<float>(k) / static_cast<float>(capRings) * kPi * 0.5f, half, k == 0, false);
    }
    // Starts again at the equator angle, now around the lower centre. The quads between the two
    // equator rings are the straight side; when half is 0 the rings coincide and Triangle drops
    // those quads.
    for (int32_t k = 0; k <= capRings; ++k) {
        add(kPi * 0.5f + static_cast<float>(k) / static_cast<float>(capRings) * kPi * 0.5f, -half, false,
            k == capRings);
    }
    Lathe(writer, rings, segments);
}

void MeshBuilder::Cylinder(Mesh& mesh, float radius, float height, int32_t segments) {
    segments = std::max(segments, 3);
    const float half = height * 0.5f;
    Writer writer(mesh);
    // Both rings have a purely horizontal normal, so the wall shades as round and meets the end
    // discs at a hard edge.
    Lathe(writer, {{half, radius, {1.0f, 0.0f}, 1.0f}, {-half, radius, {1.0f, 0.0f}, 0.0f}}, segments);
    Disc(writer, half, radius, 1.0f, segments);
    Disc(writer, -half, radius, -1.0f, segments);
}

void MeshBuilder::Cone(Mesh& mesh, float radius, float height, int32_t segments) {
    segments = std::max(segments, 3);
    const float half = height * 0.5f;
    Writer writer(mesh);
    // The slanted side's normal: outward by the height, up by the radius.
    const glm::vec2 slant = glm::length(glm::vec2(height, radius)) > 0.0f
                                ? glm::normalize(glm::vec2(height, radius))
                                : glm::vec2(1.0f, 0.0f);
    for (int32_t i = 0; i < segments; ++i) {
        const float u0 = static_cast<float>(i) / static_cast<float>(segments);
        const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        const float a0 = u0 * kTwoPi;
        // The last segment ends at angle 0, exactly on the first rim point, while u1 stays 1 for
        // the texture. Because mid comes from u0 and u1, this wrap does not turn the apex normal
        // the wrong way.
        const float a1 = i + 1 == segments ? 0.0f : u1 * kTwoPi;
        const float mid = (u0 + u1) * 0.5f * kTwoPi;
        // Radius 3 and height 4 give slant (0.8, 0.6), at right angles to the side's run of (3,
        // -4).
        auto sideNormal = [&](float angle) {
            return glm::vec3(slant.x * std::cos(angle), slant.y, slant.x * std::sin(angle));
        };
        // Each segment gets its own apex so the apex normal points between its two rim normals.
        const uint32_t apex = writer.Vertex({0.0f, half, 0.0f}, sideNormal(mid), {(u0 + u1) * 0.5f, 1.0f});
        const uint32_t b0 =
            writer.Vertex({radius * std::cos(a0), -half, radius * std::sin(a0)}, sideNormal(a0), {u0, 0.0f});
        const uint32_t b1 =
            writer.Vertex({radius * std::cos(a1), -half, radius * std::sin(a1)}, sideNormal(a1), {u1, 0.0f});
        writer.Triangle(apex, b0, b1);
    }
    Disc(writer, -half, radius, -1.0f, segments);
}

void MeshBuilder::Plane(Mesh& mesh, const glm::vec2& size, int32_t xSegments, int32_t zSegments) {
    xSegments = std::max(xSegments, 1);
    zSegments = std::max(zSegments, 1);
    Writer writer(mesh);
    const size_t columns = static_cast<size_t>(xSegments) + 1;
    writer.Reserve(columns * (static_cast<size_t>(zSegments) + 1),
                   static_cast<size_t>(xSegments) * static_cast<size_t>(zSegments) * 6);
    for (int32_t j = 0; j <= zSegments; ++j) {
        for (int32_t i = 0; i <= xSegments; ++i) {
            const glm::vec2 uv{static_cast<float>(i) / static_cast<float>(xSegments),
                               static_cast<float>(j) / static_cast<float>(zSegments)};
            writer.Vertex({(uv.x - 0.5f) * size.x, 0.0f, (uv.y - 0.5f) * size.y}, kUp, uv);
        }
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(zSegments); ++j) {
        for (uint32_t i = 0; i < static_cast<uint32_t>(xSegments); ++i) {
            // Vertices lie row by row, so the next row is one column count further on: with 3
            // columns, cell i = 1, j = 0 uses 1, 2, 5 and 4.
            const uint32_t a = j * static_cast<uint32_t>(columns) + i;
            const uint32_t c = a + static_cast<uint32_t>(columns);
            writer.Quad(a, a + 1, c + 1, c);
        }
    }
}

void MeshBuilder::Quad(Mesh& mesh, const glm::vec2& size) {
    Writer writer(mesh);
    const glm::vec3 normal{0.0f, 0.0f, -1.0f};
    const glm::vec2 half = size * 0.5f;
    const uint32_t a = writer.Vertex({-half.x, -half.y, 0.0f}, normal, {0, 0});
    const uint32_t b = writer.Vertex({half.x, -half.y, 0.0f}, normal, {1, 0});
    const uint32_t c = writer.Vertex({half.x, half.y, 0.0f}, normal, {1, 1});
    const uint32_t d = writer.Vertex({-half.x, half.y, 0.0f}, normal, {0, 1});
    writer.Quad(a, b, c, d);
}

void MeshBuilder::Fan(Mesh& mesh, const glm::vec3& apex, std::span<const glm::vec3> rim,
                      const glm::vec3& normal) {
    // Written in the given order, without reorienting: the fan's winding is the caller's.
    mesh.Clear();
    mesh.subMeshCount = 1;
    for (size_t i = 1; i < mesh.triangles.size(); ++i)
        mesh.triangles[i].clear();
    // Neither apex nor rim may refer to this mesh's own vertices, which Clear has just emptied.
    mesh.vertices.push_back(apex);
    mesh.vertices.insert(mesh.vertices.end(), rim.begin(), rim.end());
    mesh.normals.assign(mesh.vertices.size(), normal);
    mesh.uvs.assign(mesh.vertices.size(), glm::vec2(0.0f));
    auto& list = mesh.triangles[0];
    // Rim point k - 1 is stored at index k, after the apex at 0. Three rim points give (0, 1, 2)
    // and (0, 2, 3); the fan is left open, and fewer than two points give no triangles.
    for (uint32_t k = 1; k < static_cast<uint32_t>(rim.size()); ++k) {
        list.push_back(0);
        list.push_back(k);
        list.push_back(k + 1);
    }
    mesh.RecalculateBounds();
}

std::shared_ptr<Mesh> MeshBuilder::Primitive(PrimitiveType type) {
    // One mesh of each kind for the whole process, shared by every runtime and thread: built once under
    // the lock and never changed after, so reading it needs no lock.
    static std::mutex lock;
    static std::array<std::shared_ptr<Mesh>, 7> cache;
    const auto index = static_cast<size_t>(type);
    if (index >= cache.size())
        return nullptr;
    const std::lock_guard guard(lock);
    if (!cache[index]) {
        auto mesh = std::make_shared<Mesh>(std::string(PrimitiveName(type)));
        switch (type) {
            case PrimitiveType::Cube:
                Box(*mesh);
                break;
            case PrimitiveType::Sphere:
                Sphere(*mesh);
                break;
            case PrimitiveType::Capsule:
                Capsule(*mesh);
                break;
            case PrimitiveType::Cylinder:
                Cylinder(*mesh);
                break;
            case PrimitiveType::Cone:
                Cone(*mesh);
                break;
            case PrimitiveType::Plane:
                Plane(*mesh);
                break;
            case PrimitiveType::Quad:
                Quad(*mesh);
                break;
        }
        cache[index] = std::move(mesh);
    }
    // Callers receive the cached mesh itself; Clone it before editing, or the change reaches every
    // user of that primitive.
    return cache[index];
}

namespace {
// The order has to match the values of PrimitiveType, because both lookups below cast between
// position and enum value.
constexpr std::array<std::string_view, 7> kPrimitiveNames = {"Cube", "Sphere", "Capsule", "Cylinder",
                                                             "Cone", "Plane",  "Quad"};
}

std::optional<PrimitiveType> MeshBuilder::PrimitiveFromName(std::string_view name) {
    for (size_t i = 0; i < kPrimitiveNames.size(); ++i) {
        // The match is exact, capitals included: "Cone" gives position 4, "cone" gives no type.
        if (kPrimitiveNames[i] == name)
            return static_cast<PrimitiveType>(i);
    }
    return std::nullopt;
}

std::string_view MeshBuilder::PrimitiveName(PrimitiveType type) {
    const auto index = static_cast<size_t>(type);
    return index < kPrimitiveNames.size() ? kPrimitiveNames[index] : std::string_view{};
}

}  // namespace engine
