/*
 * Copies values out of a byte view behind one cursor, checking each size first. Only LoadBinary
 * moves the cursor: LoadFlag reads through it, and CheckLength just looks ahead. A short read
 * throws with the cursor unmoved, but a bad flag byte has already been consumed.
 */
#include "core_extensions/save/detail/bounded_binary_archive.h"

#include <cstring>
#include <string>

namespace CoreExtensions::detail {
namespace {

std::string Bytes(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " byte" : " bytes");
}

}  // namespace

BoundedBinaryInputArchive::BoundedBinaryInputArchive(std::string_view source)
    : cereal::InputArchive<BoundedBinaryInputArchive, cereal::AllowEmptyClassElision>(this), bytes(source) {}

void BoundedBinaryInputArchive::LoadBinary(void* data, std::size_t size) {
    if (size > Remaining()) {
        throw cereal::Exception("the data ends early: " + Bytes(size) + " needed at byte " +
                                std::to_string(offset) + ", " + std::to_string(Remaining()) + " left");
    }
    // An empty list may pass a null pointer, which memcpy must not get even for size 0.
    if (size > 0)
        std::memcpy(data, bytes.data() + offset, size);
    offset += size;
}

void BoundedBinaryInputArchive::LoadFlag(bool& value) {
    unsigned char byte = 0;
    const std::size_t at = offset;
    LoadBinary(&byte, 1);
    if (byte > 1) {
        throw cereal::Exception("byte " + std::to_string(at) + " holds " + std::to_string(byte) +
                                ", not a flag (0 or 1)");
    }
    value = byte == 1;
}

void BoundedBinaryInputArchive::CheckLength(std::uint64_t count, std::size_t itemBytes) const {
    // Dividing avoids the overflow that count * itemBytes could hit: with 10 bytes left and 4-byte
    // items, 10 / 4 = 2, so a count of 3 is refused.
    if (count > Remaining() / itemBytes) {
        const std::string items = itemBytes == 1 ? "" : " items of " + Bytes(itemBytes);
        throw cereal::Exception("a length of " + std::to_string(count) + items + " before byte " +
                                std::to_string(offset) + " is more than the " + Bytes(Remaining()) + " left");
    }
}

}  // namespace CoreExtensions::detail
