#include "tools/csv.h"

namespace thb {
namespace {

constexpr char kSeparator = ',';
constexpr char kQuote = '"';
constexpr std::string_view kRecordEnd = "\r\n";

bool NeedsQuotes(std::string_view value) {
  // Also guards the next line, since front and back need a value that is not empty.
  if (value.empty()) return false;
  if (value.front() == ' ' || value.back() == ' ') return true;
  return value.find_first_of(",\"\r\n") != std::string_view::npos;
}

void AppendValue(std::string& out, std::string_view value) {
  if (!NeedsQuotes(value)) {
    out += value;
    return;
  }
  out += kQuote;
  for (char c : value) {
    if (c == kQuote) out += kQuote;
    out += c;
  }
  out += kQuote;
}

class CsvReader {
 public:
  CsvReader(std::string_view text, std::vector<CsvRecord>* records, CsvError* error)
      : text_(text), records_(records), error_(error) {}

  bool Read() {
    // Empty text gives no records, and a line end that closes the text does not start another one.
    while (at_ < text_.size()) {
      if (!ReadRecord()) return false;
    }
    return true;
  }

 private:
  bool AtLineEnd() const { return at_ < text_.size() && (Peek() == '\r' || Peek() == '\n'); }
  char Peek() const { return text_[at_]; }

  // Passes one line end: CR LF, LF or CR.
  void SkipLineEnd() {
    // CR LF is passed as one line end; taken as two it would raise the line count twice and leave
    // an empty record behind.
    if (Peek() == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') ++at_;
    ++at_;
    ++line_;
  }

  bool Fail(std::string message) {
    *error_ = {row_, std::move(message)};
    return false;
  }

  bool ReadRecord() {
    ++row_;
    if (row_ > kMostCsvRows) {
      return Fail("the file has more than " + std::to_string(kMostCsvRows) +
                  " rows, more than a subject's records ever are");
    }
    CsvRecord record{row_, line_, {}};
    if (AtLineEnd()) {  // an empty line
      SkipLineEnd();
      records_->push_back(std::move(record));
      return true;
    }
    for (;;) {
      std::string value;
      if (at_ < text_.size() && Peek() == kQuote) {
        if (!ReadQuoted(&value)) return false;
      } else if (!ReadPlain(&value)) {
        return false;
      }
      if (value.size() > kMostCsvValueBytes) {
        return Fail("on line " + std::to_string(line_) + ", a value of more than " +
                    std::to_string(kMostCsvValueBytes) + " bytes, longer than any field");
      }
      if (record.values.size() >= kMostCsvValuesInRow) {
        return Fail("on line " + std::to_string(line_) + ", more than " +
                    std::to_string(kMostCsvValuesInRow) + " values in one row");
      }
      if (++values_ > kMostCsvValues) {
        return Fail("the file has more than " + std::to_string(kMostCsvValues) + " values");
      }
      record.values.push_back(std::move(value));
      if (at_ >= text_.size()) break;
      if (Peek() == kSeparator) {
        ++at_;
        continue;
      }
      SkipLineEnd();  // the value readers stop only at a separator or a line end
      break;
    }
    records_->push_back(std::move(record));
    return true;
  }

  bool ReadPlain(std::string* value) {
    const size_t start = at_;
    while (at_ < text_.size() && Peek() != kSeparator && !AtLineEnd()) {
      if (Peek() == kQuote) {
        return Fail("on line " + std::to_string(line_) +
                    ", a double quote inside a value that does not begin with one (a value "
                    "holding quotes is written in quotes, its quotes doubled)");
      }
      ++at_;
    }
    // Told before it is copied: a line of a hundred megabytes is not held twice.
    if (at_ - start > kMostCsvValueBytes) {
      return Fail("on line " + std::to_string(line_) + ", a value of more than " +
                  std::to_string(kMostCsvValueBytes) + " bytes, longer than any field");
    }
    value->assign(text_.substr(start, at_ - start));
    return true;
  }

  bool ReadQuoted(std::string* value) {
    const size_t opened_on = line_;
    ++at_;  // the opening quote
    for (;;) {
      if (at_ >= text_.size()) {
        return Fail("a quoted value opened on line " + std::to_string(opened_on) +
                    " is never closed");
      }
      const char c = Peek();
      if (c == kQuote) {
        if (at_ + 1 < text_.size() && text_[at_ + 1] == kQuote) {
          *value += kQuote;
          at_ += 2;
          continue;
        }
        ++at_;  // the closing quote
        break;
      }
      if (c == '\n' || (c == '\r' && !(at_ + 1 < text_.size() && text_[at_ + 1] == '\n'))) {
        ++line_;
      }
      *value += c;
      ++at_;
      if (value->size() > kMostCsvValueBytes) {
        return Fail("a quoted value opened on line " + std::to_string(opened_on) +
                    " runs to more than " + std::to_string(kMostCsvValueBytes) +
                    " bytes, longer than any field");
      }
    }
    if (at_ < text_.size() && Peek() != kSeparator && !AtLineEnd()) {
      return Fail("on line " + std::to_string(line_) +
                  ", text after the closing quote of a value (a comma or the end of the line "
                  "must follow it)");
    }
    return true;
  }

  std::string_view text_;
  std::vector<CsvRecord>* records_;
  CsvError* error_;
  size_t at_ = 0;
  size_t row_ = 0;
  size_t line_ = 1;
  size_t values_ = 0;
};

}  // namespace

void AppendCsvRecord(std::string& out, const std::vector<std::string>& values) {
  // A record with no values at all skips this branch and becomes a bare CR LF, which reads back as
  // an empty line.
  if (values.size() == 1 && values.front().empty()) {
    out += "\"\"";
  } else {
    for (size_t i = 0; i < values.size(); ++i) {
      if (i > 0) out += kSeparator;
      AppendValue(out, values[i]);
    }
  }
  out += kRecordEnd;
}

bool ReadCsv(std::string_view text, std::vector<CsvRecord>* records, CsvError* error) {
  return CsvReader(text, records, error).Read();
}

}  // namespace thb
