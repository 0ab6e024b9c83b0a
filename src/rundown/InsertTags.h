#pragma once

#include <optional>

// The tag an Insert menu entry carries and `myinsert` takes: 0 inserts a break row, 2..12 insert
// the canned lines of slots 0..10. No other number names an insert (1 never did).
namespace InsertTags {

constexpr int kSlotCount = 11;

enum class Kind { Break, Slot };

struct Insert {
    Kind kind = Kind::Break;
    int slot = 0; // 0..kSlotCount - 1 for a slot; 0 for the break

    bool operator==(const Insert&) const = default;
};

constexpr int kBreakTag = 0;
constexpr int kFirstSlotTag = 2;

constexpr Insert breakRow() {
    return {Kind::Break, 0};
}
constexpr Insert slot(int index) {
    return {Kind::Slot, index};
}

constexpr int tagOf(Insert insert) {
    return insert.kind == Kind::Break ? kBreakTag : kFirstSlotTag + insert.slot;
}

// The insert a tag names; none for a number that names none.
constexpr std::optional<Insert> fromTag(int tag) {
    if (tag == kBreakTag)
        return breakRow();
    if (tag >= kFirstSlotTag && tag < kFirstSlotTag + kSlotCount)
        return slot(tag - kFirstSlotTag);
    return std::nullopt;
}

} // namespace InsertTags
