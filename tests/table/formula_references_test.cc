// Field references of formula texts: what reads as one, and renaming them when lines move, with
// everything else of the text kept as it was typed.
#include "table/formula_references.h"

#include <gtest/gtest.h>

#include <string>

namespace thb {
namespace {

// The renaming of an insert on line a: the fields from a on move down one, 18 leaves.
FieldRenaming InsertAt(int a) {
  FieldRenaming to{};
  for (int n = 1; n <= kFieldsPerSubject; ++n) to[static_cast<size_t>(n)] = n < a ? n : n + 1;
  to[kFieldsPerSubject] = a == kFieldsPerSubject ? kFieldsPerSubject : 0;
  return to;
}

// The renaming of a delete of line a: the fields behind it move up one.
FieldRenaming DeleteOf(int a) {
  FieldRenaming to{};
  for (int n = 1; n <= kFieldsPerSubject; ++n) {
    to[static_cast<size_t>(n)] = n < a ? n : n == a ? 0 : n - 1;
  }
  return to;
}

struct ReadCase {
  const char* text;
  int field;  // 0: no reference
  size_t size;
};

TEST(FormulaReferencesTest, ReadsAnFAndAllItsDigitsTheFirstTenAsTheNumber) {
  const ReadCase cases[] = {
      {"F3*F4", 3, 2},
      {"f3", 3, 2},
      {"F18", 18, 3},
      {"F03", 3, 3},
      {"F0000000012", 12, 11},
      {"F00000000031", 3, 12},  // the digits behind the tenth go with it, unread
      {"F19", 0, 0},
      {"F0", 0, 0},
      {"F 3", 0, 0},
      {"F", 0, 0},
      {"FF3", 0, 0},
      {"3F", 0, 0},
      {"F99999999999", 0, 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<FieldReference> reference = ReadFieldReference(c.text);
    if (c.field == 0) {
      EXPECT_FALSE(reference.has_value());
      continue;
    }
    ASSERT_TRUE(reference.has_value());
    EXPECT_EQ(reference->field, c.field);
    EXPECT_EQ(reference->size, c.size);
  }
}

struct RenameCase {
  const char* name;
  std::string text;
  FieldRenaming to;
  std::string renamed;
};

TEST(FormulaReferencesTest, RenamesEveryReferenceInTheFormItHadAndNothingElse) {
  const std::string pad(26, ' ');
  const RenameCase cases[] = {
      {"insert above both", "F3*F4", InsertAt(1), "F4*F5"},
      {"insert on the first", "F3*F4", InsertAt(3), "F4*F5"},
      {"insert between", "F3*F4", InsertAt(4), "F3*F5"},
      {"insert below", "F3*F4", InsertAt(5), "F3*F4"},
      {"delete above", "F3*F4", DeleteOf(1), "F2*F3"},
      {"delete the first: it names nothing", "F3*F4", DeleteOf(3), "F0*F3"},
      {"letter case, blanks and operators kept", " f3 * ( F4-f2 ) ", InsertAt(2),
       " f4 * ( F5-f3 ) "},
      {"numbers that look like fields", "F3*3+34/F3-1E3", InsertAt(1), "F4*3+34/F4-1E3"},
      {"leading zeros keep the width", "F03+F009", InsertAt(1), "F04+F010"},
      {"a deleted zero-padded one", "F03+F4", DeleteOf(3), "F00+F3"},
      {"digits behind the tenth kept", "F000000000312", InsertAt(1), "F000000000412"},
      {"ranges and functions", "SQRT(F2:F5)+ABS(F6)", InsertAt(3), "SQRT(F2:F6)+ABS(F7)"},
      {"references run together", "F3F4", InsertAt(1), "F4F5"},
      {"an F before an F", "FF3", InsertAt(1), "FF4"},
      {"not references: F 3, F0, F19", "F 3+F0+F19", InsertAt(1), "F 3+F0+F19"},
      {"two digits to one fills out with a blank", "F10+F12", DeleteOf(1), "F9+F11 "},
      {"one digit to two takes a blank from the end", "F9*F2" + pad, InsertAt(1),
       "F10*F3" + std::string(25, ' ')},
      {"the last line's field to 18", "F17", InsertAt(17), "F18"},
      {"the insert's dropped line 18", "F18", InsertAt(3), "F0 "},
  };
  for (const RenameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> renamed = RenameFieldReferences(c.text, c.to, 36);
    ASSERT_TRUE(renamed.has_value());
    EXPECT_EQ(*renamed, c.renamed);
  }
}

TEST(FormulaReferencesTest, ATextThatWouldPassItsCapacityIsNotRenamed) {
  // 35 characters: eleven "F9+" and an "F9"; each F9 becomes F10.
  std::string text;
  for (int i = 0; i < 11; ++i) text += "F9+";
  text += "F9";
  ASSERT_EQ(text.size(), 35u);
  EXPECT_FALSE(RenameFieldReferences(text, InsertAt(1), 36).has_value());
  EXPECT_FALSE(RenameFieldReferences(text + " ", InsertAt(1), 36).has_value());
  const std::string digits(32, '2');
  EXPECT_EQ(RenameFieldReferences("F9*" + digits, InsertAt(1), 36), "F10*" + digits);
  EXPECT_EQ(RenameFieldReferences("F9*" + digits + " ", InsertAt(1), 36), "F10*" + digits)
      << "the blank at the end makes the room";
  EXPECT_FALSE(RenameFieldReferences("F9*" + digits + "2", InsertAt(1), 36).has_value());
  const std::string no_reference = "F9" + std::string(34, '1');
  EXPECT_EQ(RenameFieldReferences(no_reference, InsertAt(1), 36), no_reference)
      << "F9111111111 names no field";
}

}  // namespace
}  // namespace thb
