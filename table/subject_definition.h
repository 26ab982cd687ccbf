// SubjectDefinition: one of the 18 subject slots (600 bytes in the table file): its title, its
// free flag, and its 18 field definitions. Subjects in use fill the slots from 0 upwards.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "table/field_definition.h"
#include "table/pascal_string.h"

namespace thb {

inline constexpr int kSubjectCount = 18;
inline constexpr int kFieldsPerSubject = 18;

struct SubjectDefinition {
  static constexpr size_t kTitleCapacity = 40;
  static constexpr size_t kTitleOffset = 0;
  static constexpr size_t kFreeFlagOffset = kTitleOffset + 1 + kTitleCapacity;
  static constexpr size_t kFieldsOffset = kFreeFlagOffset + 1;
  static constexpr size_t kSize = kFieldsOffset + kFieldsPerSubject * FieldDefinition::kSize;

  static constexpr uint8_t kInUse = 0;
  static constexpr uint8_t kFree = 1;

  PascalString<kTitleCapacity> title;
  uint8_t free_flag = kInUse;
  std::array<FieldDefinition, kFieldsPerSubject> fields{};

  bool in_use() const { return free_flag == kInUse; }
  // Field j, numbered 1..18 as the system numbers them.
  FieldDefinition& field(int j) { return fields[static_cast<size_t>(j - 1)]; }
  const FieldDefinition& field(int j) const { return fields[static_cast<size_t>(j - 1)]; }

  void EncodeTo(uint8_t* out) const;
  static SubjectDefinition DecodeFrom(const uint8_t* in);

  friend bool operator==(const SubjectDefinition&, const SubjectDefinition&) = default;
};

static_assert(SubjectDefinition::kFreeFlagOffset == 41);
static_assert(SubjectDefinition::kFieldsOffset == 42);
static_assert(SubjectDefinition::kSize == 600);

}  // namespace thb
