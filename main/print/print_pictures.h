// Print pictures: how a value is laid out on a printed record line. They differ from the screen
// pictures: a printed number or dollar value is the stored characters themselves, grouped and
// pointed, right-aligned in the picture's width (a dollar of 5 prints "5", not "0.05"); dates and
// phone numbers get their separators put between the stored digits; totals are written in
// decimal and grouped.
// Pure functions of the text: they never touch the screen, the table or the printer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace thb {

inline constexpr std::string_view kPrintNumberPicture = "###,###,###";
inline constexpr std::string_view kPrintDollarPicture = "#,###,###.##";
inline constexpr std::string_view kPrintDatePicture = "##/##/##";
inline constexpr std::string_view kPrintMonthYearPicture = "##/##";
inline constexpr std::string_view kPrintPhonePicture = "(###) ###-####";
inline constexpr std::string_view kPrintTotalPicture = "###,###,###.##";
// Totals are written in decimal right-aligned in this many characters before they are grouped.
inline constexpr int kPrintTotalWidth = 14;

// Right to left (number and dollar): walks the picture from its last character, with an index
// into the text from its last character. A "#", or a blank in the text, moves the index left; any
// other picture character is put into the text behind a character that is not a blank. When the
// index runs off the front, a blank is put in front. The result is cut to the picture's width
// from the left, so stored values come out right-aligned in it; a value with more digits than
// that prints whole instead, grouped (GroupedInFull), so no digit is lost on paper.
std::string FillRightToLeft(std::string_view picture, std::string_view text);

// Left to right (dates and phone): every picture character that is not a "#" is put into the
// text at its own place (behind the end when the text is shorter): 123188 -> 12/31/88.
std::string FillLeftToRight(std::string_view picture, std::string_view text);

// A running total (in hundredths): written in decimal right-aligned in 14 characters, then
// grouped and pointed by the totals picture where a digit stands on the left: 1250 ->
// "         12.50" with no blanks added and nothing cut. A sign is no digit: no comma is put
// behind it.
std::string FormatPrintedTotal(int64_t hundredths);

}  // namespace thb
