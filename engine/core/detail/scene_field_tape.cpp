/*
 * Carries the fields of one component to its copy by way of a flat tape. The recorder goes through
 * the source's Reflect and appends one entry per visit; the player goes through the copy's Reflect
 * and takes the entries back in the same order. Small values sit in the entry itself, while texts
 * and event calls sit in side lists that the entry indexes through `count`. Playing moves those
 * texts and calls out, so a recorded tape is good for one playback.
 */
#include "engine/core/detail/scene_field_tape.h"

#include "engine/core/fnv_hash.h"

namespace engine::detail {

// The returned reference holds only until the next Add, which may move the entries, so callers
// fill it in at once.
FieldTape::Entry& FieldRecorder::Add(FieldTape::Kind kind, std::string_view name) {
    return tape.entries.emplace_back(FieldTape::Entry{kind, Fnv1a32(name), glm::vec4(0.0f), nullptr, 0});
}

void FieldRecorder::Visit(std::string_view name, bool& value) {
    Add(FieldTape::Kind::Flag, name).numbers.x = value ? 1.0f : 0.0f;
}
// Goes through uint32_t so that a negative value widens without its sign: -1 is kept as 4294967295
// and the player turns it back into -1.
void FieldRecorder::Visit(std::string_view name, int32_t& value) {
    // Kept in `count`: a float cannot hold every 32-bit integer.
    Add(FieldTape::Kind::Integer, name).count = static_cast<size_t>(static_cast<uint32_t>(value));
}
void FieldRecorder::Visit(std::string_view name, float& value) {
    Add(FieldTape::Kind::Number, name).numbers.x = value;
}
void FieldRecorder::Visit(std::string_view name, std::string& value) {
    Add(FieldTape::Kind::Text, name).count = tape.texts.size();
    tape.texts.push_back(value);
}
void FieldRecorder::Visit(std::string_view name, glm::vec2& value) {
    Add(FieldTape::Kind::Vector2, name).numbers = glm::vec4(value, 0.0f, 0.0f);
}
void FieldRecorder::Visit(std::string_view name, glm::vec3& value) {
    Add(FieldTape::Kind::Vector3, name).numbers = glm::vec4(value, 0.0f);
}
void FieldRecorder::Visit(std::string_view name, glm::vec4& value) {
    Add(FieldTape::Kind::Vector4, name).numbers = value;
}
void FieldRecorder::Visit(std::string_view name, glm::quat& value) {
    Add(FieldTape::Kind::Rotation, name).numbers = glm::vec4(value.x, value.y, value.z, value.w);
}
void FieldRecorder::Visit(std::string_view name, TemplateRef& value) {
    Add(FieldTape::Kind::Template, name).count = tape.texts.size();
    tape.texts.push_back(value.file);
}
void FieldRecorder::Visit(std::string_view name, SceneEvent& value) {
    Add(FieldTape::Kind::Event, name).count = tape.events.size();
    tape.events.push_back(value.Calls());
}
void FieldRecorder::VisitReference(std::string_view name, ReferenceField& reference) {
    Add(FieldTape::Kind::Reference, name).target = reference.Target();
}
bool FieldRecorder::BeginRecord(std::string_view name) {
    Add(FieldTape::Kind::Record, name);
    return true;
}
size_t FieldRecorder::BeginList(std::string_view name, size_t currentSize) {
    Add(FieldTape::Kind::List, name).count = currentSize;
    return currentSize;
}

// Hands out the next entry if its kind and name hash match. The first mismatch, or running out of
// entries, sets `isBroken`: later calls return null and the visits leave their values alone, so
// nothing more is filled from a tape that is out of step.
FieldTape::Entry* FieldPlayer::Take(FieldTape::Kind kind, std::string_view name) {
    if (isBroken)
        return nullptr;
    if (next >= tape.entries.size() || tape.entries[next].kind != kind ||
        tape.entries[next].nameHash != Fnv1a32(name)) {
        isBroken = true;
        return nullptr;
    }
    return &tape.entries[next++];
}

// A target outside the copied tree is not in `copies` and is returned unchanged, so the copy
// shares it with the source.
Object* FieldPlayer::Remap(Object* target) const {
    if (target == nullptr)
        return nullptr;
    Object* copy = copies.Find(target);
    return copy != nullptr ? copy : target;
}

void FieldPlayer::Visit(std::string_view name, bool& value) {
    if (const auto* entry = Take(FieldTape::Kind::Flag, name))
        value = entry->numbers.x != 0.0f;
}
void FieldPlayer::Visit(std::string_view name, int32_t& value) {
    if (const auto* entry = Take(FieldTape::Kind::Integer, name))
        value = static_cast<int32_t>(static_cast<uint32_t>(entry->count));
}
void FieldPlayer::Visit(std::string_view name, float& value) {
    if (const auto* entry = Take(FieldTape::Kind::Number, name))
        value = entry->numbers.x;
}
void FieldPlayer::Visit(std::string_view name, std::string& value) {
    if (const auto* entry = Take(FieldTape::Kind::Text, name))
        value = std::move(tape.texts[entry->count]);
}
void FieldPlayer::Visit(std::string_view name, glm::vec2& value) {
    if (const auto* entry = Take(FieldTape::Kind::Vector2, name))
        value = glm::vec2(entry->numbers);
}
void FieldPlayer::Visit(std::string_view name, glm::vec3& value) {
    if (const auto* entry = Take(FieldTape::Kind::Vector3, name))
        value = glm::vec3(entry->numbers);
}
void FieldPlayer::Visit(std::string_view name, glm::vec4& value) {
    if (const auto* entry = Take(FieldTape::Kind::Vector4, name))
        value = entry->numbers;
}
void FieldPlayer::Visit(std::string_view name, glm::quat& value) {
    if (const auto* entry = Take(FieldTape::Kind::Rotation, name)) {
        const glm::vec4& n = entry->numbers;
        // glm::quat takes w first while the entry keeps it last: identity is stored as (0, 0, 0,
        // 1) and rebuilt as quat(1, 0, 0, 0).
        value = glm::quat(n.w, n.x, n.y, n.z);
    }
}
void FieldPlayer::Visit(std::string_view name, TemplateRef& value) {
    if (const auto* entry = Take(FieldTape::Kind::Template, name))
        value.file = std::move(tape.texts[entry->count]);
}
void FieldPlayer::CopySceneEvent(std::string_view name, SceneEvent& value) {
    const auto* entry = Take(FieldTape::Kind::Event, name);
    if (entry == nullptr)
        return;
    std::vector<SceneEventCall>& calls = tape.events[entry->count];
    for (SceneEventCall& call : calls) {
        // The cast holds because a source object is paired with a copy of its own type. Component
        // and operation are kept by name and need no redirecting.
        if (Object* copy = copies.Find(call.target.Get()))
            call.target.Reset(static_cast<GameObject*>(copy));
    }
    value.Calls() = std::move(calls);
}
void FieldPlayer::VisitReference(std::string_view name, ReferenceField& reference) {
    if (const auto* entry = Take(FieldTape::Kind::Reference, name)) {
        // A refused target breaks the playback, so the fields after it are left as they are too.
        if (!reference.SetTarget(Remap(entry->target)))
            isBroken = true;
    }
}
bool FieldPlayer::BeginRecord(std::string_view name) {
    return Take(FieldTape::Kind::Record, name) != nullptr;
}
// Gives the copy the source's length, whatever its own: with 3 recorded and 0 in the copy it
// returns 3. After a mismatch the copy's own length stands.
size_t FieldPlayer::BeginList(std::string_view name, size_t currentSize) {
    const auto* entry = Take(FieldTape::Kind::List, name);
    return entry != nullptr ? entry->count : currentSize;
}

}  // namespace engine::detail
