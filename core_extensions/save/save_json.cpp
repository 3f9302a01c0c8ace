/*
 * Searches a finished JSON document for a NaN or infinity and throws at the first one it meets,
 * naming its place by JSON pointer; the list of values still to visit holds addresses, so the
 * document must not change during the walk.
 */
#include "core_extensions/save/save_json.h"

#include <cmath>
#include <utility>
#include <vector>

namespace CoreExtensions::detail {

void RefuseNonFiniteNumbers(const SaveJson& document) {
    // Walked with a list of its own rather than by recursion: a deep document must not exhaust the stack.
    std::vector<std::pair<const SaveJson*, SaveJson::json_pointer>> pending;
    pending.emplace_back(&document, SaveJson::json_pointer());
    while (!pending.empty()) {
        // Moved out before pop_back destroys the entry; the pushes below may also move the list's
        // storage, so no reference into it is kept.
        auto [value, at] = std::move(pending.back());
        pending.pop_back();
        if (value->is_number_float()) {
            const double number = value->get_ref<const SaveJson::number_float_t&>();
            if (!std::isfinite(number)) {
                throw SaveDataError(NonFiniteName(number) + " at " + (at.empty() ? "/" : at.to_string()) +
                                    " cannot be written to a JSON save file");
            }
        } else if (value->is_object()) {
            for (const auto& [key, item] : value->items())
                pending.emplace_back(&item, at / key);
        } else if (value->is_array()) {
            for (size_t i = 0; i < value->size(); ++i)
                pending.emplace_back(&(*value)[i], at / i);
        }
    }
}

}  // namespace CoreExtensions::detail
