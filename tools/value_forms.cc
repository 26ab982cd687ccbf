#include "tools/value_forms.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "fields/choice_list.h"
#include "fields/computed_values.h"
#include "fields/pictures.h"
#include "platform/cp437.h"
#include "table/field_type.h"
#include "tools/file_text.h"

namespace thb {
namespace {

constexpr char kBlank = ' ';
// Dollar amounts are stored as a count of hundredths: the last two digits are the cents, in both
// directions.
constexpr size_t kCentsDigits = 2;

// True for an empty text as well. Callers rely on this or test for emptiness first: "12." passes
// as a number with no decimals, while ReadGroupedDigits refuses an empty text before asking.
bool AllDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsDigit);
}

// The last digit is kept even when it is a zero, so "000" becomes "0" and not an empty text, which
// would read as an empty field.
std::string_view WithoutLeadingZeros(std::string_view digits) {
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// --- writing ---

// A count of hundredths as a numeral: "-0.05", "1234.56".
std::string WithTwoDecimals(std::string digits, bool negative) {
  // Pads to at least three digits so that one is left before the point: "5" becomes "005" and then
  // "0.05". The sign is passed separately because a "-" among the digits would be counted as one
  // of them.
  if (digits.size() <= kCentsDigits) digits.insert(0, kCentsDigits + 1 - digits.size(), '0');
  const size_t units = digits.size() - kCentsDigits;
  return (negative ? "-" : "") + digits.substr(0, units) + "." + digits.substr(units);
}

// Amounts: the characters the screen reads (blanks and points removed) as a signed count, at
// full length; characters the screen cannot read show as 0 there, and are 0 here too.
std::string ExportedAmount(FieldType type, std::string_view characters) {
  std::string read;
  for (char c : characters) {
    if (c != kBlank && c != '.') read += c;
  }
  // A field of blanks (or of blanks and points) is an empty value, not a zero.
  if (read.empty()) return "";
  std::string_view digits = read;
  bool negative = false;
  if (digits.front() == '-' || digits.front() == '+') {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // A lone sign or any character that is no digit makes the whole amount 0, not just that place:
  // "1A5" gives "0" for a number and "0.00" for a dollar field.
  if (digits.empty() || !AllDigits(digits)) digits = "0", negative = false;
  std::string magnitude(WithoutLeadingZeros(digits));
  // Keeps "-000" from being written as "-0".
  if (magnitude == "0") negative = false;
  if (type == FieldType::kNumber) return (negative ? "-" : "") + magnitude;
  return WithTwoDecimals(magnitude, negative);
}

// Trims before the picture is applied, so that an empty field gives an empty value instead of the
// picture's bare punctuation, and again afterwards to drop the places not filled in.
std::string ExportedPicture(std::string_view picture, std::string_view characters) {
  const std::string_view filled = TrimRightBlanks(characters);
  if (filled.empty()) return "";
  return Cp437ToUtf8(TrimRightBlanks(ShowPictureValue(picture, filled).cells));
}

// The first stored character is not a letter but the entry's position in the menu, counted from 1,
// as ImportedChoice writes it. A blank there means nothing was chosen.
std::string ExportedChoice(const FieldDefinition& field, const ChoiceTable& choices,
                           std::string_view characters) {
  if (characters.empty() || characters.front() == kBlank) return "";
  const ChoiceList list = BuildChoiceList(choices, field.second);
  // Through uint8_t, because where char is signed a position above 127 would come out negative.
  const int position = static_cast<uint8_t>(characters.front());
  if (position < 1 || position > list.count()) return "";  // shown as blanks
  const ChoiceEntry& entry = list.entry(position);
  // An entry whose text is blanks (the default menus begin with one) keeps its blanks, so
  // that it does not read back as nothing chosen.
  std::string_view text = TrimRightBlanks(entry.text.view());
  // At this point the text was all blanks or had no characters. The untrimmed text is tried first,
  // and the letter code stands in only when there is no text at all.
  if (text.empty()) text = entry.text.view();
  if (text.empty()) text = entry.code.view();
  return Cp437ToUtf8(text);
}

// --- reading ---

bool Fail(std::string* reason, std::string text) {
  *reason = std::move(text);
  // Always false, so that a bool function can refuse with "return Fail(...)". Functions that
  // return an optional call it and then return std::nullopt themselves.
  return false;
}

// Digits with or without thousands separators: "1234", "1,234", "12,345,678".
bool ReadGroupedDigits(std::string_view text, std::string* digits) {
  if (text.empty()) return false;
  if (text.find(',') == std::string_view::npos) {
    if (!AllDigits(text)) return false;
    *digits = text;
    return true;
  }
  // From here on the digits are built up as the text is read, so a refusal can leave part of them
  // behind. Callers must not use them after false.
  digits->clear();
  size_t group = 0;
  bool first = true;
  // Runs one step past the end so that the last group is checked like those closed by a comma. The
  // first group may have one to three digits and the later ones exactly three: "1,234" passes with
  // groups of 1 and 3, while "1234,567" and "1,23" are refused.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == ',') {
      if (group == 0 || group > 3 || (!first && group != 3)) return false;
      first = false;
      group = 0;
      continue;
    }
    if (!IsDigit(text[i])) return false;
    *digits += text[i];
    ++group;
  }
  return true;
}

// Expects digits already stripped of leading zeros, so that "0007" counts as one. For dollars the
// two cents digits count too: 1234.56 needs room for six.
bool CheckDigitCount(const FieldDefinition& field, size_t limit, const std::string& digits,
                     std::string* reason) {
  const size_t room = std::min<size_t>(field.length, limit);
  if (digits.size() <= room) return true;
  return Fail(reason, "has " + std::to_string(digits.size()) + " digits; the field holds at most " +
                          std::to_string(room));
}

// Both callers run CheckDigitCount first, so the digits fit the field's length.
std::optional<std::string> RightAlignedIn(const FieldDefinition& field, std::string_view digits) {
  return RightAligned(digits, field.length);
}

// The resize both pads and cuts: a longer text would lose its end without an error, which is why
// ImportedText compares lengths first. An empty text gives a field of blanks, the stored form of
// an empty value.
std::optional<std::string> LeftAlignedIn(const FieldDefinition& field, std::string_view text) {
  std::string characters(text);
  characters.resize(field.length, kBlank);
  return characters;
}

std::optional<std::string> ImportedNumber(const FieldDefinition& field, std::string_view value,
                                          std::string* reason) {
  value = TrimBlanks(value);
  if (value.empty()) return LeftAlignedIn(field, "");
  if (value.front() == '-') {
    Fail(reason, "is negative; a number field holds none");
    return std::nullopt;
  }
  // A whole number a spreadsheet wrote with decimals of zeros ("12.00") is still whole.
  std::string_view whole = value;
  if (const size_t point = value.find('.'); point != std::string_view::npos) {
    const std::string_view decimals = value.substr(point + 1);
    // "12." and "12.00" pass as 12. "12.50" is told it has decimals, while "12.x" is told it is no
    // whole number.
    if (!AllDigits(decimals) || decimals.find_first_not_of('0') != std::string_view::npos) {
      Fail(reason, AllDigits(decimals) ? "has decimals; a number field holds whole numbers"
                                       : "is not a whole number");
      return std::nullopt;
    }
    whole = value.substr(0, point);
  }
  std::string digits;
  if (!ReadGroupedDigits(whole, &digits)) {
    Fail(reason, "is not a whole number");
    return std::nullopt;
  }
  // Comes before the count, so that zeros in front do not use up room. "000" is stored as "0",
  // which stays distinct from an empty field.
  digits = WithoutLeadingZeros(digits);
  if (!CheckDigitCount(field, kNumberLimit, digits, reason)) return std::nullopt;
  return RightAlignedIn(field, digits);
}

std::optional<std::string> ImportedDollar(const FieldDefinition& field, std::string_view value,
                                          std::string* reason) {
  value = TrimBlanks(value);
  if (value.empty()) return LeftAlignedIn(field, "");
  // Looks past a leading "$", so that "$-5" gets the same clear message as "-5" instead of "is not
  // an amount".
  if (value.front() == '-' || (value.size() > 1 && value.front() == '$' && value[1] == '-')) {
    Fail(reason, "is negative; a dollar field holds no negative amounts");
    return std::nullopt;
  }
  if (value.front() == '$') value = TrimBlanks(value.substr(1));
  std::string_view whole = value;
  std::string_view cents;
  if (const size_t point = value.find('.'); point != std::string_view::npos) {
    whole = value.substr(0, point);
    cents = value.substr(point + 1);
  }
  std::string digits;
  // The units may be left out only when cents are given: ".5" is fifty cents, but "." and "$"
  // alone are refused. With "5." the cents are empty and count as zero.
  const bool whole_reads = whole.empty() ? !cents.empty() : ReadGroupedDigits(whole, &digits);
  if (!whole_reads || !AllDigits(cents)) {
    Fail(reason, "is not an amount");
    return std::nullopt;
  }
  // Further decimals are dropped only when they are zeros: "1.500" keeps "50", and "1.505" is
  // refused rather than rounded.
  if (cents.size() > kCentsDigits) {
    if (cents.substr(kCentsDigits).find_first_not_of('0') != std::string_view::npos) {
      Fail(reason, "has more than two decimals");
      return std::nullopt;
    }
    cents = cents.substr(0, kCentsDigits);
  }
  // Joins units and cents into hundredths, filling the cents to two digits: "1,234.5" gives
  // "1234", then "12345", then "123450". Without the filling, "1234.5" would be stored as 123.45.
  // Zeros in front go last, so ".05" ends as "5".
  digits += cents;
  digits.append(kCentsDigits - cents.size(), '0');
  digits = WithoutLeadingZeros(digits);
  if (!CheckDigitCount(field, kDollarLimit, digits, reason)) return std::nullopt;
  return RightAlignedIn(field, digits);
}

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The month must be 1 to 12, as it indexes the table. February has 29 days in the table so that a
// date whose year is missing or half filled is not refused too early.
int DaysIn(int month, std::string_view year) {
  constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // February of a year given in full two digits: 29 days only every fourth year ("00" too).
  if (month == 2 && year.size() == 2) return std::stoi(std::string(year)) % 4 == 0 ? 29 : 28;
  return kDays[static_cast<size_t>(month - 1)];
}

// The parts that are complete must make a date: month 1..12, a day the month has.
bool CheckDateDigits(std::string_view digits, bool with_day, std::string* reason) {
  // Part 0 is the month, 1 the day and 2 the year. A part with only one of its two digits comes
  // back empty and goes unchecked, so partly filled dates such as "123" (month 12, a day beginning
  // with 3) pass.
  const auto part = [&digits](size_t i) {
    return digits.size() >= 2 * i + 2 ? digits.substr(2 * i, 2) : std::string_view();
  };
  const std::string_view month_text = part(0);
  const int month = month_text.empty() ? 0 : std::stoi(std::string(month_text));
  if (!month_text.empty() && (month < 1 || month > 12)) {
    return Fail(reason, "is not a date: there is no month " + std::string(month_text));
  }
  if (!with_day) return true;
  const std::string_view day_text = part(1);
  if (day_text.empty()) return true;
  const int day = std::stoi(std::string(day_text));
  const int days = month == 0 ? 31 : DaysIn(month, part(2));
  if (day < 1 || day > days) {
    std::string where = month == 0 ? "" : " in " + std::string(kMonthNames[size_t(month - 1)]);
    // Day 29 fails in February only when a full year rules it out, so the year is there to name:
    // "022987" gives "there is no day 29 in February of '87".
    if (month == 2 && day == 29) where += " of '" + std::string(part(2));
    return Fail(reason, "is not a date: there is no day " + std::string(day_text) + where);
  }
  return true;
}

// The digits of a date written with slashes: parts before the last given one take a leading
// zero ("1/5/88" is 010588); the last one stays as written, so a date the data window shows
// partly filled ("12/3") reads back as the same digits. A four-digit year gives its last two.
bool ReadSlashedDate(std::string_view value, size_t parts, std::string* digits,
                     std::string* reason) {
  std::vector<std::string_view> pieces;
  for (size_t start = 0;;) {
    const size_t slash = value.find('/', start);
    pieces.push_back(value.substr(start, slash == std::string_view::npos ? slash : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  const std::string form = parts == 3 ? "MM/DD/YY" : "MM/YY";
  // Counted before the empty pieces at the end are dropped: "12/31/" has three pieces and becomes
  // "1231", while a fourth piece is refused even if empty.
  if (pieces.size() > parts) return Fail(reason, "is not a date in the form " + form);
  while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  digits->clear();
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string_view piece = pieces[i];
    const bool year = i + 1 == parts;
    if (year && piece.size() == 4 && AllDigits(piece)) piece.remove_prefix(2);
    // An empty piece here lies before a given one, as in "12//88". It is refused because the
    // digits are stored without separators, and the year would slide into the day's place.
    if (piece.empty() || piece.size() > 2 || !AllDigits(piece)) {
      return Fail(reason, "is not a date in the form " + form);
    }
    if (piece.size() == 1 && i + 1 < pieces.size()) *digits += '0';
    *digits += piece;
  }
  return true;
}

// YYYY-MM-DD (or YYYY-MM for a month and year): every part given.
bool ReadIsoDate(std::string_view value, size_t parts, std::string* digits) {
  // The length is tested first, which makes the indexing below it valid. False is no error yet: no
  // reason is set and the digits are untouched, so ImportedDate can go on to try the slashed form.
  const size_t expected = parts == 3 ? 10 : 7;
  if (value.size() != expected || value[4] != '-' || (parts == 3 && value[7] != '-')) return false;
  const std::string_view year = value.substr(2, 2);
  const std::string_view month = value.substr(5, 2);
  // Reorders the parts to the stored order, month, day, year: "1988-01-05" becomes "010588".
  std::string read = std::string(month) + (parts == 3 ? std::string(value.substr(8, 2)) : "");
  read += year;
  if (!AllDigits(read) || !AllDigits(value.substr(0, 4))) return false;
  *digits = read;
  return true;
}

// Tries the forms in turn, and each must leave digits in the order MMDDYY or MMYY, so that one
// check of month and day serves them all. Fewer digits than a full date are accepted and stored as
// a partly filled one.
std::optional<std::string> ImportedDate(const FieldDefinition& field, std::string_view value,
                                        size_t parts, std::string* reason) {
  value = TrimBlanks(value);
  std::string digits;
  const size_t most = 2 * parts;
  if (value.empty()) {
    digits.clear();
  } else if (AllDigits(value)) {
    // Digits alone are never read as a date with a four-digit year: "19880105" has eight and is
    // refused, not cut to six.
    if (value.size() > most) {
      Fail(reason, "has " + std::to_string(value.size()) + " digits; a date here has at most " +
                       std::to_string(most));
      return std::nullopt;
    }
    digits = value;
  } else if (ReadIsoDate(value, parts, &digits)) {
  } else if (value.find('/') != std::string_view::npos) {
    if (!ReadSlashedDate(value, parts, &digits, reason)) return std::nullopt;
  } else {
    Fail(reason, parts == 3 ? "is not a date (write MM/DD/YY, MMDDYY or YYYY-MM-DD)"
                            : "is not a month and year (write MM/YY, MMYY or YYYY-MM)");
    return std::nullopt;
  }
  if (!CheckDateDigits(digits, parts == 3, reason)) return std::nullopt;
  return LeftAlignedIn(field, digits);
}

// Only the digits are kept; the punctuation is dropped, since the picture supplies it again on
// export. A value without a single digit is stored as an empty field.
std::optional<std::string> ImportedPhone(const FieldDefinition& field, std::string_view value,
                                         std::string* reason) {
  value = TrimBlanks(value);
  std::string digits;
  for (char c : value) {
    if (IsDigit(c)) {
      digits += c;
    } else if (std::string_view(" ()-./").find(c) == std::string_view::npos) {
      Fail(reason, "is not a phone number");
      return std::nullopt;
    }
  }
  if (digits.size() > kPhoneLimit) {
    Fail(reason, "has " + std::to_string(digits.size()) + " digits; a phone number has 10");
    return std::nullopt;
  }
  // A number only partly filled in is taken as the data window shows it ("(212) 55"), and
  // nothing else short of ten digits, so that a seven-digit local number is not stored as the
  // beginning of an area code.
  if (digits.size() < kPhoneLimit && !digits.empty() &&
      TrimRightBlanks(ShowPictureValue(kPhonePicture, digits).cells) != value) {
    Fail(reason, "has " + std::to_string(digits.size()) +
                     " digits; a phone number has 10 (one only partly filled in is written as "
                     "the data window shows it, such as \"(212) 55\")");
    return std::nullopt;
  }
  return LeftAlignedIn(field, digits);
}

std::optional<std::string> ImportedChoice(const FieldDefinition& field, const ChoiceTable& choices,
                                          std::string_view value, std::string* reason) {
  // The value is deliberately not trimmed here: one made of blanks may be the exported text of a
  // blank menu entry, so only a truly empty value means nothing chosen.
  if (value.empty()) return LeftAlignedIn(field, std::string(1, kBlank));
  const ChoiceList list = BuildChoiceList(choices, field.second);
  if (list.empty()) {
    Fail(reason, "cannot be chosen: the field's choice menu " + std::to_string(field.second) +
                     " has no entries");
    return std::nullopt;
  }
  std::string ignored;
  const std::string wanted = Utf8ToCp437(value, &ignored).value_or("");
  // Gives the position of the first match, counted from 1, with 0 for none. Where two entries
  // match alike, the earlier one wins.
  const auto find = [&list](auto matches) -> int {
    for (int k = 1; k <= list.count(); ++k) {
      if (matches(list.entry(k))) return k;
    }
    return 0;
  };
  // Goes from the strictest match to the loosest. The exact text comes first, so that blank
  // entries of different lengths stay apart; then the text without outer blanks, since export
  // drops those at the end. The letter code comes last, so that an entry whose text is a single
  // letter wins over another entry's code.
  int position =
      find([&](const ChoiceEntry& e) { return SameIgnoringCase(e.text.view(), wanted); });
  if (position == 0) {
    position = find([&](const ChoiceEntry& e) {
      return SameIgnoringCase(TrimBlanks(e.text.view()), TrimBlanks(wanted));
    });
  }
  if (position == 0 && TrimBlanks(wanted).size() == 1) {
    position = find([&](const ChoiceEntry& e) {
      return !e.code.empty() && SameIgnoringCase(e.code.view(), TrimBlanks(wanted));
    });
  }
  if (position == 0) {
    std::string entries;
    for (int k = 1; k <= list.count(); ++k) {
      if (k > 1) entries += ", ";
      const std::string_view text = TrimRightBlanks(list.entry(k).text.view());
      entries += Cp437ToUtf8(list.entry(k).code.view()) + " " +
                 (text.empty() ? std::string("(blank)") : Quoted(Cp437ToUtf8(text)));
    }
    Fail(reason,
         "is not an entry of the menu " + Quoted(Cp437ToUtf8(list.name)) + " (" + entries + ")");
    return std::nullopt;
  }
  // The position is stored as a single byte, not as a numeral: the third entry is the character
  // with value 3, followed by blanks. ExportedChoice reads it back the same way.
  return LeftAlignedIn(field, std::string(1, static_cast<char>(position)));
}

std::optional<std::string> ImportedText(const FieldDefinition& field, std::string_view value,
                                        std::string* reason) {
  std::optional<std::string> text = Utf8ToCp437(value, reason);
  if (!text) return std::nullopt;
  // The length is measured after conversion, where each character is one byte: "é" counts as one
  // although it takes two in UTF-8. Blanks at the end are not counted, as padding would add them
  // anyway; those in front are kept.
  const std::string_view kept = TrimRightBlanks(*text);
  if (kept.size() > field.length) {
    Fail(reason, "is " + std::to_string(kept.size()) + " characters long; the field holds " +
                     std::to_string(field.length));
    return std::nullopt;
  }
  return LeftAlignedIn(field, kept);
}

}  // namespace

// Expects the raw stored characters, padding included; each helper strips what its type does not
// need.
std::string ExportedValue(const FieldDefinition& field, const ChoiceTable& choices,
                          std::string_view characters) {
  switch (FieldTypeOf(field.type)) {
    case FieldType::kText:
      return Cp437ToUtf8(TrimRightBlanks(characters));
    case FieldType::kDate:
      return ExportedPicture(kDatePicture, characters);
    case FieldType::kMonthYear:
      return ExportedPicture(kMonthYearPicture, characters);
    case FieldType::kPhone:
      return ExportedPicture(kPhonePicture, characters);
    case FieldType::kNumber:
    case FieldType::kDollar:
      return ExportedAmount(FieldTypeOf(field.type), characters);
    case FieldType::kChoice:
      return ExportedChoice(field, choices, characters);
    default:
      return "";
  }
}

std::string ExportedComputedValue(double value) {
  // The data window's own rounding: two decimals, the point taken out.
  std::string digits(TrimBlanks(ComputedValueText(value)));
  // The sign comes off before the point is placed: "-123456" becomes "123456" and then "-1234.56".
  // Left in, the "-" of "-5" would count as a digit and spoil the padding to "0.05".
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.erase(0, 1);
  // A value that rounds to nothing shows as 0.00, without its sign.
  return WithTwoDecimals(digits, negative && digits.find_first_not_of('0') != std::string::npos);
}

std::optional<std::string> ImportedCharacters(const FieldDefinition& field,
                                              const ChoiceTable& choices, std::string_view value,
                                              std::string* reason) {
  switch (FieldTypeOf(field.type)) {
    case FieldType::kText:
      return ImportedText(field, value, reason);
    case FieldType::kDate:
      // The number is the count of date parts: 3 for month, day and year, 2 for month and year. It
      // sets the most digits allowed and whether a day is checked.
      return ImportedDate(field, value, 3, reason);
    case FieldType::kMonthYear:
      return ImportedDate(field, value, 2, reason);
    case FieldType::kNumber:
      return ImportedNumber(field, value, reason);
    case FieldType::kDollar:
      return ImportedDollar(field, value, reason);
    case FieldType::kPhone:
      return ImportedPhone(field, value, reason);
    case FieldType::kChoice:
      return ImportedChoice(field, choices, value, reason);
    default:
      *reason = "belongs to a field that stores nothing";
      return std::nullopt;
  }
}

}  // namespace thb
