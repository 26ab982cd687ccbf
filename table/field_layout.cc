#include "table/field_layout.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "table/field_type.h"
#include "table/formula_references.h"

namespace thb {
namespace {

constexpr char kBlank = ' ';
constexpr int kLineCount = kFieldsPerSubject;
// The line number `before` takes for "behind the last line".
constexpr int kBehindLastLine = kLineCount + 1;

bool IsLine(int line) {
  return line >= 1 && line <= kLineCount;
}

// Where the lines go when the definitions are rearranged: `to[old]` is the old line's new line
// (0: it leaves), `from[new]` the new line's old line (0: it starts blank). Index 0 is unused.
struct LineMap {
  std::array<int, kLineCount + 1> to{};
  std::array<int, kLineCount + 1> from{};

  void Place(int old_line, int new_line) {
    to[static_cast<size_t>(old_line)] = new_line;
    from[static_cast<size_t>(new_line)] = old_line;
  }
};

// Line `line` opens up: the lines from it on move down one, line 18 leaves.
LineMap InsertMap(int line) {
  LineMap map;
  for (int i = 1; i < kLineCount; ++i) map.Place(i, i < line ? i : i + 1);
  if (line > kLineCount - 1) map.Place(kLineCount, kLineCount);
  return map;
}

// Line `line` leaves: the lines behind it move up one, line 18 starts blank.
LineMap DeleteMap(int line) {
  LineMap map;
  for (int i = 1; i <= kLineCount; ++i) {
    if (i != line) map.Place(i, i < line ? i : i - 1);
  }
  return map;
}

// Line `from` goes to stand before line `before`; the lines between close up behind it.
LineMap MoveMap(int from, int before) {
  std::array<int, kLineCount> order{};  // old line numbers in their new order
  int n = 0;
  for (int i = 1; i <= kLineCount; ++i) {
    if (i == before) order[static_cast<size_t>(n++)] = from;
    if (i != from) order[static_cast<size_t>(n++)] = i;
  }
  if (before == kBehindLastLine) order[static_cast<size_t>(n++)] = from;
  LineMap map;
  for (int i = 0; i < kLineCount; ++i) map.Place(order[static_cast<size_t>(i)], i + 1);
  return map;
}

// A field number a total holds, carried to the line its field went to. Numbers that name no
// line (0, 19..255) are kept as typed; a number whose line left becomes 0, naming nothing.
uint8_t FollowFieldNumber(uint8_t number, const LineMap& map) {
  if (!IsLine(number)) return number;
  return static_cast<uint8_t>(map.to[number]);
}

void FollowFieldNumbers(FieldDefinition& field, const LineMap& map) {
  const FieldType type = FieldTypeOf(field.type);
  if (type != FieldType::kSubtotal && type != FieldType::kAccumulator) return;
  field.length = FollowFieldNumber(field.length, map);
  if (type == FieldType::kSubtotal) field.second = FollowFieldNumber(field.second, map);
}

// The formula table once the subject's lines have moved as `map` says: a slot of the subject
// goes where its line goes (the editor finds it by the line number) and is freed when its line
// leaves, and every field reference of its text is carried to the line its field went to. A text
// that would no longer fit its slot leaves the table as it is and names the line of its formula.
struct FollowedFormulas {
  FormulaTable table;
  bool fits = true;
  int line = 0;  // where it does not fit: the formula's line as it was
};

FollowedFormulas FollowFormulas(const FormulaTable& formulas, int subject, const LineMap& map) {
  FollowedFormulas followed{formulas};
  for (FormulaSlot& slot : followed.table.slots) {
    if (slot.free() || slot.subject != subject) continue;
    const bool on_a_line = IsLine(slot.field);
    if (on_a_line && map.to[slot.field] == 0) {
      slot = FormulaSlot();
      continue;
    }
    const std::optional<std::string> text =
        RenameFieldReferences(slot.text.view(), map.to, FormulaSlot::kTextCapacity);
    if (!text) return {formulas, false, slot.field};
    // An unchanged text is left alone, so that a slot's stored bytes change only where a
    // reference was renamed.
    if (*text != slot.text.view()) slot.text.Assign(*text);
    if (on_a_line) slot.field = static_cast<uint8_t>(map.to[slot.field]);
  }
  return followed;
}

LayoutStep FormulaTooLong(int line) {
  return {LayoutStep::Refused::kFormulaTooLong, line};
}

void Rearrange(TableState& state, int subject, const LineMap& map, const FormulaTable& formulas) {
  SubjectDefinition& definition = state.definitions.subject(subject);
  auto& routines = state.routines[static_cast<size_t>(subject)];
  const std::array<FieldDefinition, kLineCount> old_fields = definition.fields;
  const std::array<FieldRoutine, kLineCount> old_routines = routines;
  for (int line = 1; line <= kLineCount; ++line) {
    const int from = map.from[static_cast<size_t>(line)];
    FieldDefinition& field = definition.field(line);
    FieldRoutine& routine = routines[static_cast<size_t>(line - 1)];
    if (from == 0) {
      field = FieldDefinition::Blank();
      routine = FieldRoutine::kText;
    } else {
      field = old_fields[static_cast<size_t>(from - 1)];
      routine = old_routines[static_cast<size_t>(from - 1)];
      FollowFieldNumbers(field, map);
    }
  }
  state.definitions.formula_table = formulas;
  RecalculatePositions(definition);
  Renumber(definition);
}

// ---- record texts ----

// The record's text filled out with blanks to `end` characters, so that every field of the
// layout has its characters, however short the stored text was.
std::string FilledText(const Record& record, size_t end) {
  std::string text(record.text.view());
  if (text.size() < end) text.resize(end, kBlank);
  return text;
}

// Stores a changed text back, cut to the 254 characters a record holds.
void StoreText(Record& record, const std::string& text) {
  record.text.Assign(std::string_view(text).substr(0, kRecordTextCapacity));
}

// The layout's end as the stored positions place it (a damaged table's may lie further than the
// lengths add up to): the text is filled out to it before any field is cut or moved.
size_t StoredEnd(const SubjectDefinition& subject) {
  size_t end = static_cast<size_t>(FitWithLength(subject, 0, 0).end);
  for (const FieldDefinition& field : subject.fields) {
    if (IsDataField(field.type) && field.position > 0) {
      end = std::max<size_t>(end, field.position + field.length - 1u);
    }
  }
  return end;
}

// The `count` characters from `position` (1-based), as far as the text reaches.
std::string CharactersAt(const std::string& text, size_t position, size_t count) {
  if (position < 1 || position > text.size()) return {};
  return text.substr(position - 1, count);
}

// The characters `count` from `position` (1-based) leave the text.
void RemoveCharacters(std::string& text, size_t position, size_t count) {
  if (position < 1 || position > text.size()) return;
  text.erase(position - 1, count);
}

// `characters` go in before character `position` (1-based); behind the end they go at the end.
void InsertCharacters(std::string& text, size_t position, std::string_view characters) {
  const size_t at = std::min(position > 0 ? position - 1 : 0, text.size());
  text.insert(at, characters);
}

template <typename Change>
void ChangeEveryRecord(TableState& state, int subject, size_t layout_end, Change change) {
  RecordList* list = state.list(subject);
  if (list == nullptr) return;
  // The records keep their places: each one's papers follow its new text.
  const std::vector<std::string> before = state.papers.Identities(subject, list);
  for (size_t i = 0; i < list->size(); ++i) {
    Record& record = (*list)[i];
    std::string text = FilledText(record, layout_end);
    change(text);
    StoreText(record, text);
  }
  state.papers.Reshaped(subject, before, list);
  state.changes.records_changed = true;
}

// The characters of data field `line` leave every record.
void RemoveFieldFromRecords(TableState& state, int subject, int line) {
  const SubjectDefinition& definition = state.definitions.subject(subject);
  const FieldDefinition& field = definition.field(line);
  if (!IsDataField(field.type) || field.length == 0) return;
  ChangeEveryRecord(state, subject, StoredEnd(definition), [&](std::string& text) {
    RemoveCharacters(text, field.position, field.length);
  });
}

bool RightAligned(uint8_t type) {
  const FieldType t = FieldTypeOf(type);
  return t == FieldType::kNumber || t == FieldType::kDollar;
}

}  // namespace

LayoutFit FitWithLength(const SubjectDefinition& subject, int line, int length) {
  LayoutFit fit;
  int end = 0;
  for (int j = 1; j <= kLineCount; ++j) {
    const FieldDefinition& field = subject.field(j);
    if (!IsDataField(field.type)) continue;
    end += j == line ? std::max(length, 0) : field.length;
    if (end > static_cast<int>(kRecordTextCapacity)) {
      fit.fits = false;
      ++fit.overflowing;
    }
  }
  fit.end = end;
  return fit;
}

LayoutFit RecalculatePositions(SubjectDefinition& subject) {
  int next = 1;
  for (int j = 1; j <= kLineCount; ++j) {
    FieldDefinition& field = subject.field(j);
    if (!IsDataField(field.type)) continue;
    // A position byte counts to 255; a layout that long is refused before it is stored, so
    // only a damaged table can get here, and its positions stop at the last one a byte holds.
    field.position = static_cast<uint8_t>(std::min(next, 255));
    next += field.length;
  }
  return FitWithLength(subject, 0, 0);
}

void Renumber(SubjectDefinition& subject) {
  for (int j = 1; j <= kLineCount; ++j) {
    FieldDefinition& field = subject.field(j);
    field.sequence = FieldTypeOf(field.type) == FieldType::kNone ? 0 : static_cast<uint8_t>(j);
  }
}

LayoutFit ResizeField(TableState& state, int subject, int line, int length) {
  SubjectDefinition& definition = state.definitions.subject(subject);
  if (!IsLine(line)) return RecalculatePositions(definition);
  FieldDefinition& field = definition.field(line);
  const LayoutFit fit = FitWithLength(definition, line, length);
  if (!IsDataField(field.type) || !fit.fits) return fit;
  const int old_length = field.length;
  if (length == old_length) return RecalculatePositions(definition);

  const size_t position = field.position;
  const bool front = RightAligned(field.type);
  ChangeEveryRecord(state, subject, StoredEnd(definition), [&](std::string& text) {
    if (length > old_length) {
      const size_t at = front ? position : position + static_cast<size_t>(old_length);
      InsertCharacters(text, at, std::string(static_cast<size_t>(length - old_length), kBlank));
    } else {
      const size_t at = front ? position : position + static_cast<size_t>(length);
      RemoveCharacters(text, at, static_cast<size_t>(old_length - length));
    }
  });
  field.length = static_cast<uint8_t>(length);
  return RecalculatePositions(definition);
}

LayoutStep InsertDefinition(TableState& state, int subject, int line) {
  if (!IsLine(line)) return {LayoutStep::Refused::kNoSuchLine};
  const SubjectDefinition& definition = state.definitions.subject(subject);
  if (FieldTypeOf(definition.field(kLineCount).type) != FieldType::kNone) {
    return {LayoutStep::Refused::kListFull};
  }
  const LineMap map = InsertMap(line);
  const FollowedFormulas formulas = FollowFormulas(state.definitions.formula_table, subject, map);
  if (!formulas.fits) return FormulaTooLong(formulas.line);
  Rearrange(state, subject, map, formulas.table);
  return {};
}

LayoutStep DeleteDefinition(TableState& state, int subject, int line) {
  if (!IsLine(line)) return {LayoutStep::Refused::kNoSuchLine};
  // Field numbers only fall or become 0 here, so no text grows; the check first still keeps a
  // refusal from leaving the records cut.
  const LineMap map = DeleteMap(line);
  const FollowedFormulas formulas = FollowFormulas(state.definitions.formula_table, subject, map);
  if (!formulas.fits) return FormulaTooLong(formulas.line);
  RemoveFieldFromRecords(state, subject, line);
  Rearrange(state, subject, map, formulas.table);
  return {};
}

LayoutStep MoveDefinition(TableState& state, int subject, int from, int before) {
  state.changes.records_changed = true;
  if (!IsLine(from) || before < 1 || before > kBehindLastLine) {
    return {LayoutStep::Refused::kNoSuchLine};
  }
  if (before == from || before == from + 1) return {};

  SubjectDefinition& definition = state.definitions.subject(subject);
  const FieldDefinition moved = definition.field(from);
  const size_t end = StoredEnd(definition);
  const LineMap map = MoveMap(from, before);
  const FollowedFormulas formulas = FollowFormulas(state.definitions.formula_table, subject, map);
  if (!formulas.fits) return FormulaTooLong(formulas.line);
  Rearrange(state, subject, map, formulas.table);
  if (!IsDataField(moved.type) || moved.length == 0) return {};

  const size_t new_position = definition.field(map.to[static_cast<size_t>(from)]).position;
  ChangeEveryRecord(state, subject, end, [&](std::string& text) {
    const std::string characters = CharactersAt(text, moved.position, moved.length);
    RemoveCharacters(text, moved.position, moved.length);
    InsertCharacters(text, new_position, characters);
  });
  return {};
}

void ChangeFieldType(TableState& state, int subject, int line, uint8_t type) {
  if (!IsLine(line)) return;
  SubjectDefinition& definition = state.definitions.subject(subject);
  FieldDefinition& field = definition.field(line);
  const bool was_data = IsDataField(field.type);
  const bool is_data = IsDataField(type);
  if (type != field.type) {
    if (was_data && !is_data) RemoveFieldFromRecords(state, subject, line);
    if (!was_data || !is_data) field.length = 0;
    if (!is_data) field.position = 0;
    field.type = type;
    field.sequence = FieldTypeOf(type) == FieldType::kNone ? 0 : static_cast<uint8_t>(line);
  }
  ChooseFieldRoutine(type, &state.routines[static_cast<size_t>(subject)][line - 1u]);
  RecalculatePositions(definition);
}

}  // namespace thb
