// Display pictures: how a field's text is laid out in its cells on the screen. A picture is a
// row of cells; a "#" takes one character of the value, any other character is a literal shown
// as it stands ("/" of a date, "(" of a phone, "," and "." of an amount).
// Two ways of filling a picture: left to right (text, dates, phone: characters in typing order)
// and right to left (number, dollar, formula and totals: the value right-aligned as hundredths,
// with grouping commas only where a digit stands on their left).
// These are pure functions of the picture and the text: they never touch the screen. The input
// editor writes what they return into the field's cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace thb {

inline constexpr char kPictureCell = '#';

// Screen pictures of the field types, and the most characters each type's editor takes.
inline constexpr std::string_view kDatePicture = "##/##/##";
inline constexpr std::string_view kMonthYearPicture = "##/##";
inline constexpr std::string_view kNumberPicture = "###,###,###";
inline constexpr std::string_view kDollarPicture = "###,###.##";
inline constexpr std::string_view kPhonePicture = "(###) ###-####";
inline constexpr std::string_view kTotalPicture = "###,###,###.##";  // formula and totals
inline constexpr std::string_view kShortEntryPicture = "###";
inline constexpr int kDateLimit = 6;
inline constexpr int kMonthYearLimit = 4;
inline constexpr int kNumberLimit = 9;
inline constexpr int kDollarLimit = 10;
inline constexpr int kPhoneLimit = 10;
inline constexpr int kTotalLimit = 14;

// What a picture shows: one character per picture cell, and the cell (0-based) where the
// filling stopped, to which the End key moves the cursor.
struct PictureDisplay {
  std::string cells;
  int end_cell = 0;
  // False when the value was too large for the picture with its commas (shown without them, or
  // as the mark): the printed form and find then take the value in full (GroupedInFull).
  bool fits = true;
};

// Left to right: each "#" takes the next character of the text; the first "#" with no
// character left blanks the rest of the picture, so literals after it are not shown (a date of
// 1231 shows "12/31/" and two blanks; an empty phone shows "(" alone). The end cell is that
// first unfilled "#", or the last cell when the text fills the picture.
PictureDisplay ShowPictureValue(std::string_view picture, std::string_view text);

// Right to left: the text without its blanks and points is read as a signed 64-bit count of
// hundredths (0 when it does not read or is out of range; 64 bits, so that amounts of 21 million
// and more show as they are instead of as 0.00), formatted with two decimals in
// `width` characters (never cut), and laid into the picture from its last cell. A "." of the
// formatted value is skipped at a "#" cell; a literal is shown only when the next character of
// the value is neither a blank nor a minus, so no comma stands left of the digits, and a minus
// reaching a literal takes its cell, so the sign stands right against the digits. The end cell
// is the leftmost cell the filling reached.
// A value with more digits than the picture's cells is shown whole without the grouping commas
// where the picture's width holds that ("1000000.00" in the dollar picture), else as a run of
// kTooLargeMark over the whole picture: never as some of its digits.
PictureDisplay ShowNumericValue(std::string_view picture, std::string_view text, int width);

// What a value too large for every form of its picture shows in each cell.
inline constexpr char kTooLargeMark = '*';

// An amount's characters (blanks and points dropped) in full, however long: the whole part
// grouped by commas, and with `cents` the last two digits behind a point. "2500000000" with cents
// gives "25,000,000.00", without "2,500,000,000". A text that is not digits (a sign allowed)
// comes back as it is.
std::string GroupedInFull(std::string_view text, bool cents);

// The text read as a signed 64-bit whole number: an optional sign and digits, nothing else.
// Returns false for an empty text, any other character, and a value outside the 64-bit range.
bool ReadSigned64(std::string_view text, int64_t* value);

// The text with blanks put in front of it up to `width` characters; a longer text stays whole.
std::string RightAligned(std::string_view text, int width);

// Index of the first "#" of the picture (0 when it has none).
int FirstPictureCell(std::string_view picture);

}  // namespace thb
