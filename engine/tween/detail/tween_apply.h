#pragma once
// Internal: the value writer of one tween, kept inside its record. Every writer the tween system makes
// (a transform and two or three poses, or a float callback and its two ends) fits in place, so starting a
// tween costs no heap allocation for it; std::function keeps only 16 bytes in place and would allocate
// for each of them.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::detail {

class TweenApply {
public:
    static constexpr size_t kCapacity = 64;

    TweenApply() = default;
    TweenApply(std::nullptr_t) {}  // NOLINT: as std::function, "no writer"
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, TweenApply> && !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
        TweenApply(F&& writer) {  // NOLINT: a lambda converts as it would to std::function
        using Stored = std::decay_t<F>;
        static_assert(sizeof(Stored) <= kCapacity && alignof(Stored) <= alignof(std::max_align_t),
                      "a tween's writer must fit in place");
        new (storage) Stored(std::forward<F>(writer));
        ops = &kOps<Stored>;
    }
    TweenApply(TweenApply&& other) noexcept { TakeFrom(other); }
    TweenApply& operator=(TweenApply&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    TweenApply& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    TweenApply(const TweenApply&) = delete;
    TweenApply& operator=(const TweenApply&) = delete;
    ~TweenApply() { Reset(); }

    explicit operator bool() const { return ops != nullptr; }
    void operator()(float eased, bool isEnd) { ops->call(storage, eased, isEnd); }

private:
    struct Ops {
        void (*call)(void* writer, float eased, bool isEnd);
        void (*move)(void* to, void* from);
        void (*destroy)(void* writer);
    };
    template <class Stored>
    static constexpr Ops kOps = {
        [](void* writer, float eased, bool isEnd) { (*static_cast<Stored*>(writer))(eased, isEnd); },
        [](void* to, void* from) { new (to) Stored(std::move(*static_cast<Stored*>(from))); },
        [](void* writer) { static_cast<Stored*>(writer)->~Stored(); },
    };

    void Reset() {
        if (ops != nullptr) {
            // Cleared first: a writer's destructor that reaches this record again finds it empty.
            const Ops* gone = std::exchange(ops, nullptr);
            gone->destroy(storage);
        }
    }
    void TakeFrom(TweenApply& other) {
        if (other.ops == nullptr)
            return;
        other.ops->move(storage, other.storage);
        ops = other.ops;
        other.Reset();
    }

    alignas(std::max_align_t) unsigned char storage[kCapacity];
    const Ops* ops = nullptr;
};

}  // namespace engine::detail
