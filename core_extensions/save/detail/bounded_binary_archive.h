#pragma once
// Reads what cereal::BinaryOutputArchive wrote, from bytes already in memory, trusting none of them: every
// read is checked against the bytes left, every length is checked before a string or list is sized for it
// (so a corrupt length never allocates more than the file holds), and a flag byte must be 0 or 1. Each
// refusal raises cereal::Exception with what was wrong and where.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include <cereal/archives/binary.hpp>
#include <cereal/cereal.hpp>

namespace CoreExtensions::detail {

class BoundedBinaryInputArchive
    : public cereal::InputArchive<BoundedBinaryInputArchive, cereal::AllowEmptyClassElision> {
public:
    // `bytes` must outlive the archive.
    explicit BoundedBinaryInputArchive(std::string_view bytes);

    // Copies the next `size` bytes into `data`.
    void LoadBinary(void* data, std::size_t size);
    // The next byte as a flag.
    void LoadFlag(bool& value);
    // Refuses a length of `count` items of at least `itemBytes` (1 or more) bytes each that the bytes left
    // cannot hold.
    void CheckLength(std::uint64_t count, std::size_t itemBytes) const;

    std::size_t Remaining() const { return bytes.size() - offset; }

private:
    std::string_view bytes;
    std::size_t offset = 0;
};

template <class T>
std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>> CEREAL_LOAD_FUNCTION_NAME(
    BoundedBinaryInputArchive& archive, T& value) {
    archive.LoadBinary(std::addressof(value), sizeof value);
}

inline void CEREAL_LOAD_FUNCTION_NAME(BoundedBinaryInputArchive& archive, bool& value) {
    archive.LoadFlag(value);
}

template <class T>
void CEREAL_SERIALIZE_FUNCTION_NAME(BoundedBinaryInputArchive& archive, cereal::NameValuePair<T>& pair) {
    archive(pair.value);
}

// Every stored item takes at least one byte, so no length may be larger than the bytes left.
template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedBinaryInputArchive& archive, cereal::SizeTag<T>& tag) {
    archive(tag.size);
    archive.CheckLength(static_cast<std::uint64_t>(tag.size), 1);
}

template <class T>
void CEREAL_LOAD_FUNCTION_NAME(BoundedBinaryInputArchive& archive, cereal::BinaryData<T>& data) {
    archive.LoadBinary(data.data, static_cast<std::size_t>(data.size));
}

// Lists of numbers are stored as one block: their length is checked in bytes before the list is sized.
template <class T, class A>
std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>> CEREAL_LOAD_FUNCTION_NAME(
    BoundedBinaryInputArchive& archive, std::vector<T, A>& list) {
    cereal::size_type count = 0;
    archive(cereal::make_size_tag(count));
    archive.CheckLength(count, sizeof(T));
    list.resize(static_cast<std::size_t>(count));
    archive.LoadBinary(list.data(), static_cast<std::size_t>(count) * sizeof(T));
}

}  // namespace CoreExtensions::detail

// Enumerations and other "minimal" types look up the output archive that pairs with an input archive.
namespace cereal::traits::detail {
template <>
struct get_output_from_input<CoreExtensions::detail::BoundedBinaryInputArchive> {
    using type = cereal::BinaryOutputArchive;
};
}  // namespace cereal::traits::detail
