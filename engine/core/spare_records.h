#pragma once
// Records of ended work (a routine, a tween) kept to serve the next start, so that starting one in a race
// costs no heap allocation. A record is kept only while nothing else holds it (no handle can see it
// again) and while there is room; past that it is let go. One pool per owner, on the owner's thread.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class Record>
class SpareRecords {
public:
    // `made` records are made at once, so the first starts do not allocate either; at most `most` are kept.
    SpareRecords(size_t made, size_t most) : capacity(most) {
        spares.reserve(most);
        for (size_t i = 0; i < made && i < most; ++i)
            spares.push_back(std::make_shared<Record>());
    }

    // A kept record, as `ResetForReuse` left it, or a new one when none is kept.
    std::shared_ptr<Record> Take() {
        if (spares.empty())
            return std::make_shared<Record>();
        std::shared_ptr<Record> record = std::move(spares.back());
        spares.pop_back();
        return record;
    }

    // Keeps `record` for a later Take when the caller's is the only hold on it and there is room, after
    // `resetForReuse(*record)` has made it as good as new; true when kept.
    template <class Reset>
    bool Keep(const std::shared_ptr<Record>& record, Reset&& resetForReuse) {
        if (record.use_count() != 1 || spares.size() >= capacity)
            return false;
        std::forward<Reset>(resetForReuse)(*record);
        spares.push_back(record);
        return true;
    }

    size_t Count() const { return spares.size(); }
    // The most records kept: what an owner reserves for its running ones too.
    size_t Room() const { return capacity; }

private:
    std::vector<std::shared_ptr<Record>> spares;
    size_t capacity;
};

}  // namespace engine
