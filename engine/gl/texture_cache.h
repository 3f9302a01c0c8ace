#pragma once
// Textures by resource name (PNG or any image stb reads, from the game's resources folder), uploaded once
// with mipmaps and repeat wrapping so materials can tile them. A name that cannot be found or read gives
// one error line (the first time it is asked for) and the plain white texture, so the surface still shows
// its colour. Needs a current context.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Resources;

class TextureCache {
public:
    explicit TextureCache(const Resources& resources) : resources(resources) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // One white texel.
    uint32_t White();
    // White for an empty name.
    uint32_t Get(std::string_view name);

private:
    uint32_t Load(const std::string& name);

    const Resources& resources;
    uint32_t white = 0;
    std::unordered_map<std::string, uint32_t> textures;
};

}  // namespace engine
