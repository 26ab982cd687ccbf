// Whole-program runs of the computed and chosen fields: thb on the default table (or one the
// test changes), with helpers to open a subject from the main menu by its title, to lay out a
// stored record by field numbers, and to read the value shown behind a field's title.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "table/default_table.h"
#include "table/field_type.h"
#include "tests/e2e/thb_harness.h"
#include "tests/support/key_script.h"
#include "tests/support/subject_builder.h"

namespace thb {

class FormulaHarness : public ThbHarness {
 protected:
  static int SubjectIndex(const TableDefinitions& table, const std::string& title) {
    for (int s = 0; s < kSubjectCount; ++s) {
      if (table.subject(s).title.view() == title) return s;
    }
    ADD_FAILURE() << "no subject " << title;
    return 0;
  }

  // Keys from the title screen to the subject's data window: any key, the bar down to its
  // line, Enter.
  static KeyScript OpenSubject(const TableDefinitions& table, const std::string& title) {
    KeyScript keys = {"Enter"};
    for (int i = 0; i < SubjectIndex(table, title); ++i) keys += {"Down"};
    keys += {"Enter"};
    return keys;
  }

  // A stored record of the subject: 254 characters, each given field's value at its position,
  // right-aligned in number and dollar fields as the data window stores them.
  static std::string RecordText(const SubjectDefinition& subject,
                                const std::map<int, std::string>& values) {
    return SubjectBuilder::RecordText(subject, values);
  }

  // The `width` cells shown right behind the first occurrence of `title` and its blank, or "?"
  // when the title is not on the screen.
  std::string ValueAfter(const std::string& title, size_t width = 14) {
    for (int row = 1; row <= console().Screen().rows(); ++row) {
      const std::string bytes = RowBytes(row);
      const size_t at = bytes.find(title);
      if (at != std::string::npos) return bytes.substr(at + title.size() + 1, width);
    }
    return "?";
  }
};

}  // namespace thb
