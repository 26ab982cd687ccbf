// The byte format of the table file: block tags, block sizes, the record chunk, the end block
// and the file names. One place for every number of the format; the reader and the writers
// take them from here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "table/choice_table.h"
#include "table/formula_table.h"
#include "table/printer_codes.h"
#include "table/record.h"
#include "table/subject_definition.h"
#include "table/window_descriptor.h"

namespace thb {

inline constexpr std::string_view kTableFileName = "THBTable.FIL";
inline constexpr std::string_view kNewTableFileName = "THBTable.NEW";
inline constexpr std::string_view kBackupTableFileName = "THBTable.BAK";
// The table file as it was loaded, kept before the first save replaces a damaged one.
inline constexpr std::string_view kDamagedTableFileName = "THBTable.DMG";
// Where a backup or a kept copy is made before it takes its name in one step.
inline constexpr std::string_view kCopyTableFileName = "THBTable.TMP";
// The file a writer holds its lock on, for as long as it runs.
inline constexpr std::string_view kLockFileName = "THBTable.LCK";

// Block tags: one byte before each block saying what follows.
inline constexpr uint8_t kSubjectsTag = 16;
inline constexpr uint8_t kFormulaTag = 17;
inline constexpr uint8_t kChoiceTag = 18;
inline constexpr uint8_t kPrinterTag = 19;
inline constexpr uint8_t kWindowTag = 20;
inline constexpr uint8_t kEndTag = 21;
// First byte of a record slot that holds no record (the rest of a last chunk).
inline constexpr uint8_t kFillerSlot = 22;

inline constexpr int kSubjectsPerBlock = 3;
inline constexpr int kSubjectBlockCount = kSubjectCount / kSubjectsPerBlock;
inline constexpr size_t kSubjectBlockSize = kSubjectsPerBlock * SubjectDefinition::kSize;
static_assert(kSubjectBlockSize == 1800);
static_assert(kSubjectBlockCount * kSubjectsPerBlock == kSubjectCount);

// The table file is read and written in blocks of these sizes: few calls, and still a small
// buffer beside the records. The read block stays small enough to live in the processor's
// cache while its records are taken from it: reading goes faster in quarter mebibytes than in
// whole ones.
inline constexpr size_t kReadBlockSize = size_t{1} << 18;
inline constexpr size_t kWriteBlockSize = size_t{1} << 20;

inline constexpr size_t kSlotsPerChunk = 12;
inline constexpr size_t kChunkSize = kSlotsPerChunk * Record::kSize;
static_assert(kChunkSize == 3072);

// The end block: its tag and a string[32] no reader looks at.
inline constexpr std::string_view kEndMarkerText = "*End of Tallyvane Holdings Book ";
inline constexpr size_t kEndMarkerCapacity = 32;
static_assert(kEndMarkerText.size() == kEndMarkerCapacity);
inline constexpr size_t kEndBlockSize = 1 + 1 + kEndMarkerCapacity;
static_assert(kEndBlockSize == 34);

// Header blocks, each with its tag: six subject blocks, then windows, choices, printer codes,
// formulas.
inline constexpr size_t kHeaderSize = kSubjectBlockCount * (1 + kSubjectBlockSize) +
                                      (1 + WindowSetup::kSize) + (1 + ChoiceTable::kSize) +
                                      (1 + PrinterCodes::kSize) + (1 + FormulaTable::kSize);
inline constexpr size_t kEmptyTableFileSize = kHeaderSize + kEndBlockSize;
static_assert(kEmptyTableFileSize == 15156);

// Bytes of a table file holding `records` records.
constexpr size_t TableFileSize(size_t records) {
  return kEmptyTableFileSize + (records + kSlotsPerChunk - 1) / kSlotsPerChunk * kChunkSize;
}
static_assert(TableFileSize(12) == 18228);
static_assert(TableFileSize(13) == 21300);

}  // namespace thb
