#pragma once
// The in-memory copy of one component's fields: a recorder visits the source's Reflect list onto a tape
// of plain values, and a player visits the copy's list and takes the values back off it, pointing
// references into the copied tree at their copies. No text is made or parsed on the way.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/reflect.h"

namespace engine::detail {

// Old-to-new: every object, transform and component of a copied tree, to its copy. Filled while the
// copy is built, then sorted once: lookups are a binary search over one flat array.
class CloneMap {
public:
    void Reserve(size_t count) { copies.reserve(count); }
    void Add(const Object& source, Object& copy) { copies.push_back({&source, &copy}); }
    // Call once after the last Add and before the first Find.
    void Seal() {
        std::sort(copies.begin(), copies.end(),
                  [](const Pair& a, const Pair& b) { return a.source < b.source; });
    }
    // The copy of `source`, or null when it lies outside the copied tree.
    Object* Find(const Object* source) const {
        auto found = std::lower_bound(copies.begin(), copies.end(), source,
                                      [](const Pair& pair, const Object* key) { return pair.source < key; });
        return found != copies.end() && found->source == source ? found->copy : nullptr;
    }

private:
    struct Pair {
        const Object* source;
        Object* copy;
    };
    std::vector<Pair> copies;
};

class FieldTape {
public:
    enum class Kind : uint8_t {
        Flag,
        Integer,
        Number,
        Text,
        Vector2,
        Vector3,
        Vector4,
        Rotation,
        Template,
        Event,
        Reference,
        List,
        Record
    };
    struct Entry {
        Kind kind;
        uint32_t nameHash;  // catches a Reflect list that differs between source and copy
        glm::vec4 numbers;  // flags, integers, numbers, vectors, colours, rotations (x, y, z, w)
        Object* target;     // references: the exact source target
        size_t count;       // lists: element count; texts, templates, events: index into their store
    };

    void Clear() {
        entries.clear();
        texts.clear();
        events.clear();
    }

    std::vector<Entry> entries;
    std::vector<std::string> texts;
    std::vector<std::vector<SceneEventCall>> events;
};

// Visits the source: writes every field onto the tape and changes nothing.
class FieldRecorder final : public FieldVisitor {
public:
    explicit FieldRecorder(FieldTape& tape) : tape(tape) {}

    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, int32_t& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void Visit(std::string_view name, glm::vec2& value) override;
    void Visit(std::string_view name, glm::vec3& value) override;
    void Visit(std::string_view name, glm::vec4& value) override;
    void Visit(std::string_view name, glm::quat& value) override;
    void Visit(std::string_view name, TemplateRef& value) override;
    void Visit(std::string_view name, SceneEvent& value) override;
    void VisitReference(std::string_view name, ReferenceField& reference) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override {}
    size_t BeginList(std::string_view name, size_t currentSize) override;
    void EndList() override {}

private:
    FieldTape::Entry& Add(FieldTape::Kind kind, std::string_view name);
    FieldTape& tape;
};

// Visits the copy: takes the values off the tape in the same order. A list that does not match the tape
// leaves the rest of the copy alone and reports itself through IsComplete.
class FieldPlayer final : public FieldVisitor {
public:
    FieldPlayer(FieldTape& tape, const CloneMap& copies) : tape(tape), copies(copies) {}

    // Every entry taken, in order and of the same kind and name.
    bool IsComplete() const { return !isBroken && next == tape.entries.size(); }

    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, int32_t& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void Visit(std::string_view name, glm::vec2& value) override;
    void Visit(std::string_view name, glm::vec3& value) override;
    void Visit(std::string_view name, glm::vec4& value) override;
    void Visit(std::string_view name, glm::quat& value) override;
    void Visit(std::string_view name, TemplateRef& value) override;
    void Visit(std::string_view name, SceneEvent& value) override { CopySceneEvent(name, value); }
    void VisitReference(std::string_view name, ReferenceField& reference) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override {}
    size_t BeginList(std::string_view name, size_t currentSize) override;
    void EndList() override {}

private:
    // The one place scene-bound events are copied: each call whole, its target moved into the copy
    // when it lies inside the copied tree. Code-side listeners are never copied.
    void CopySceneEvent(std::string_view name, SceneEvent& value);
    FieldTape::Entry* Take(FieldTape::Kind kind, std::string_view name);
    Object* Remap(Object* target) const;

    FieldTape& tape;
    const CloneMap& copies;
    size_t next = 0;
    bool isBroken = false;
};

}  // namespace engine::detail
