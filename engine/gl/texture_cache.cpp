/*
 * Hands out GL texture names by resource name, loading each on its first request and answering
 * later ones from a map. Empty names and failed loads share one white texture, made when first
 * needed. The map can therefore hold that shared name under several keys, which the clean-up has
 * to allow for.
 */
#include "engine/gl/texture_cache.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <stb_image.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

// Entries that fell back to white are skipped in the loop, and the shared texture is deleted once
// after it.
TextureCache::~TextureCache() {
    for (auto& entry : textures) {
        if (entry.second != white)
            glDeleteTextures(1, &entry.second);
    }
    if (white != 0)
        glDeleteTextures(1, &white);
}

// GL never generates the name 0, so 0 marks the texture as not made yet. The call that makes it
// also leaves it bound.
uint32_t TextureCache::White() {
    if (white == 0) {
        const uint8_t texel[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white;
}

uint32_t TextureCache::Get(std::string_view name) {
    if (name.empty())
        return White();
    auto found = textures.find(std::string(name));
    if (found != textures.end())
        return found->second;
    const std::string key(name);
    const uint32_t texture = Load(key);
    // A fallback to white is stored too, so a bad name is not read from disk again.
    textures.emplace(key, texture);
    return texture;
}

uint32_t TextureCache::Load(const std::string& name) {
    // Through the resources' bounded reader: a regular file inside the folder, of a resource's size at most.
    const std::optional<std::string> bytes = resources.LoadText(name);
    if (!bytes)
        return White();
    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument makes stb return four channels whatever the image holds, which the row
    // size below relies on.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                            static_cast<int>(bytes->size()), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        Log::Error("Texture " + name + " cannot be read: " + stbi_failure_reason());
        return White();
    }
    // Images store their top row first; texture coordinates start at the bottom.
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(rowBytes * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        // In an image three rows high, row 0 takes source row 2, row 1 stays and row 2 takes
        // source row 0.
        std::memcpy(&flipped[static_cast<size_t>(row) * rowBytes],
                    pixels + static_cast<size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    stbi_image_free(pixels);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // Has to follow the upload of level 0, from which the smaller levels are built; the minifying
    // filter set next samples them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

}  // namespace engine
