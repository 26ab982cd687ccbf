// FormulaTable: the 24 formula slots shared by all subjects and the count of slots taken
// (937 bytes). A formula field's length byte holds its slot number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "table/pascal_string.h"

namespace thb {

inline constexpr int kFormulaSlotCount = 24;

struct FormulaSlot {
  static constexpr size_t kSubjectOffset = 0;
  static constexpr size_t kFieldOffset = 1;
  static constexpr size_t kTextOffset = 2;
  static constexpr size_t kTextCapacity = 36;
  static constexpr size_t kSize = kTextOffset + 1 + kTextCapacity;

  uint8_t subject = 0;  // subject index 0..17 of the owning field
  uint8_t field = 0;    // its field number; 0 = slot free
  PascalString<kTextCapacity> text;

  bool free() const { return field == 0; }

  friend bool operator==(const FormulaSlot&, const FormulaSlot&) = default;
};

static_assert(FormulaSlot::kSize == 39);

struct FormulaTable {
  static constexpr size_t kCountOffset = 0;
  static constexpr size_t kSlotsOffset = 1;
  static constexpr size_t kSize = kSlotsOffset + kFormulaSlotCount * FormulaSlot::kSize;

  uint8_t count = 0;  // slots taken
  std::array<FormulaSlot, kFormulaSlotCount> slots{};

  // Slot n, numbered 1..24.
  FormulaSlot& slot(int n) { return slots[static_cast<size_t>(n - 1)]; }
  const FormulaSlot& slot(int n) const { return slots[static_cast<size_t>(n - 1)]; }

  void EncodeTo(uint8_t* out) const;
  static FormulaTable DecodeFrom(const uint8_t* in);

  friend bool operator==(const FormulaTable&, const FormulaTable&) = default;
};

static_assert(FormulaTable::kSize == 937);

}  // namespace thb
