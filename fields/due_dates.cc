#include "fields/due_dates.h"

#include <algorithm>
#include <array>

#include "fields/choice_list.h"
#include "fields/pictures.h"
#include "table/field_type.h"

namespace thb {
namespace {

// The words of a title that say a date ends something.
constexpr std::array<std::string_view, 7> kDueWords = {
    "expires", "expiration", "expiry", "expired", "renewal", "due", "warranty"};

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A title as titles are compared: no blanks around it, no final colon, lower case.
std::string Bare(std::string_view title) {
  title = Trimmed(title);
  if (!title.empty() && title.back() == ':') title = Trimmed(title.substr(0, title.size() - 1));
  std::string bare;
  for (char c : title) bare += Lower(c);
  return bare;
}

bool IsDateType(uint8_t type) {
  const FieldType t = FieldTypeOf(type);
  return t == FieldType::kDate || t == FieldType::kMonthYear;
}

// The first field of a record as the data window shows it, without the blanks around it.
std::string ShownFirstField(const TableDefinitions& definitions, const SubjectDefinition& subject,
                            const Record& record) {
  const FieldDefinition& field = subject.field(1);
  const std::string_view characters = record.FieldText(field.position, field.length);
  switch (FieldTypeOf(field.type)) {
    case FieldType::kText:
      return std::string(Trimmed(characters));
    case FieldType::kDate:
      return std::string(Trimmed(ShowPictureValue(kDatePicture, characters).cells));
    case FieldType::kMonthYear:
      return std::string(Trimmed(ShowPictureValue(kMonthYearPicture, characters).cells));
    case FieldType::kPhone:
      return std::string(Trimmed(ShowPictureValue(kPhonePicture, characters).cells));
    case FieldType::kNumber:
      return std::string(Trimmed(ShowNumericValue(kNumberPicture, characters, kNumberLimit).cells));
    case FieldType::kDollar:
      return std::string(Trimmed(ShowNumericValue(kDollarPicture, characters, kDollarLimit).cells));
    case FieldType::kChoice: {
      const ChoiceList list = BuildChoiceList(definitions.choice_table, field.second);
      const int position = characters.empty() ? 0 : static_cast<uint8_t>(characters.front());
      if (position < 1 || position > list.count()) return "";
      return std::string(Trimmed(list.entry(position).text.view()));
    }
    default:
      return "";
  }
}

bool Listed(const std::vector<std::string>& bare_titles, const std::string& bare) {
  return std::find(bare_titles.begin(), bare_titles.end(), bare) != bare_titles.end();
}

}  // namespace

bool TitleSaysDue(std::string_view title) {
  size_t i = 0;
  while (i < title.size()) {
    while (i < title.size() && !IsLetter(title[i])) ++i;
    std::string word;
    while (i < title.size() && IsLetter(title[i])) word += Lower(title[i++]);
    if (std::find(kDueWords.begin(), kDueWords.end(), word) != kDueWords.end()) return true;
  }
  return false;
}

namespace {

std::optional<std::vector<DueDate>> CollectDueDates(const TableState& state,
                                                    const DueFieldChoice& choice,
                                                    const CalendarDay& today, bool numbered,
                                                    std::string* error,
                                                    std::vector<DueDate>* unreadable) {
  std::vector<std::string> extra;
  std::vector<std::string> off;
  for (const std::string& title : choice.extra) extra.push_back(Bare(title));
  for (const std::string& title : choice.off) off.push_back(Bare(title));
  std::vector<bool> extra_found(extra.size(), false);
  std::vector<bool> off_found(off.size(), false);

  const int64_t today_number = DayNumber(today);
  std::vector<DueDate> dates;
  for (int s = 0; s < kSubjectCount; ++s) {
    const SubjectDefinition& subject = state.definitions.subject(s);
    if (!subject.in_use()) continue;
    std::vector<int> fields;
    for (int j = 1; j <= kFieldsPerSubject; ++j) {
      const FieldDefinition& field = subject.field(j);
      const std::string bare = Bare(field.title.view());
      for (size_t k = 0; k < off.size(); ++k) off_found[k] = off_found[k] || off[k] == bare;
      if (!IsDateType(field.type)) continue;
      bool due = TitleSaysDue(field.title.view());
      for (size_t k = 0; k < extra.size(); ++k) {
        if (extra[k] == bare) {
          extra_found[k] = true;
          due = true;
        }
      }
      if (due && !Listed(off, bare)) fields.push_back(j);
    }
    const RecordList* list = state.list(s);
    if (fields.empty() || list == nullptr) continue;
    // Numbered as the data window shows them: sorted, as it sorts them when it opens.
    RecordList sorted;
    if (numbered) {
      sorted = *list;
      sorted.Sort();
    }
    const RecordList& shown = numbered ? sorted : *list;
    for (size_t r = 0; r < shown.size(); ++r) {
      for (int j : fields) {
        const FieldDefinition& field = subject.field(j);
        const std::string_view stored = shown[r].FieldText(field.position, field.length);
        const std::optional<CalendarDay> day = StoredDateDay(field.type, stored);
        if (!day && (unreadable == nullptr || Trimmed(stored).empty())) continue;
        DueDate date;
        date.subject = s;
        date.field = j;
        date.record = r + 1;
        date.subject_title = std::string(Trimmed(subject.title.view()));
        date.first_field = ShownFirstField(state.definitions, subject, shown[r]);
        date.field_title = std::string(Trimmed(field.title.view()));
        if (!date.field_title.empty() && date.field_title.back() == ':') {
          date.field_title =
              std::string(Trimmed(date.field_title.substr(0, date.field_title.size() - 1)));
        }
        const bool with_day = FieldTypeOf(field.type) == FieldType::kDate;
        date.shown_date =
            ShowPictureValue(with_day ? kDatePicture : kMonthYearPicture, stored).cells;
        if (!day) {
          unreadable->push_back(std::move(date));
          continue;
        }
        date.day = *day;
        date.days_from_today = DayNumber(*day) - today_number;
        dates.push_back(std::move(date));
      }
    }
  }
  for (size_t k = 0; k < extra.size(); ++k) {
    if (!extra_found[k]) {
      *error = "no subject has a date field \"" + choice.extra[k] + "\"";
      return std::nullopt;
    }
  }
  for (size_t k = 0; k < off.size(); ++k) {
    if (!off_found[k]) {
      *error = "no subject has a field \"" + choice.off[k] + "\"";
      return std::nullopt;
    }
  }
  std::stable_sort(dates.begin(), dates.end(), [](const DueDate& a, const DueDate& b) {
    return a.days_from_today < b.days_from_today;
  });
  return dates;
}

}  // namespace

std::optional<std::vector<DueDate>> FindDueDates(const TableState& state,
                                                 const DueFieldChoice& choice,
                                                 const CalendarDay& today, std::string* error,
                                                 std::vector<DueDate>* unreadable) {
  return CollectDueDates(state, choice, today, true, error, unreadable);
}

size_t CountDueWithin(const TableState& state, const CalendarDay& today, int64_t days) {
  std::string error;
  const std::optional<std::vector<DueDate>> dates =
      CollectDueDates(state, DueFieldChoice(), today, false, &error, nullptr);
  return dates ? DueWithin(*dates, days).size() : 0;
}

std::vector<DueDate> DueWithin(const std::vector<DueDate>& dates, int64_t days) {
  std::vector<DueDate> within;
  for (const DueDate& date : dates) {
    if (date.days_from_today <= days) within.push_back(date);
  }
  return within;
}

std::string WhenDue(int64_t days) {
  if (days == 0) return "today";
  const int64_t count = days < 0 ? -days : days;
  const std::string amount = std::to_string(count) + (count == 1 ? " day" : " days");
  return days > 0 ? "in " + amount : amount + " ago";
}

}  // namespace thb
