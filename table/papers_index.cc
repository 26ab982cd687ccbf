#include "table/papers_index.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "table/paper_names.h"

namespace thb {

namespace {

constexpr std::string_view kHeader = "THB papers 1";
constexpr int kSubjects = 18;
constexpr size_t kFieldsPerLine = 5;
constexpr std::string_view kDeletedMark = "deleted";
constexpr std::string_view kTableLinePrefix = "table ";

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0xF]);
  }
  return hex;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "-" stands for no bytes, so that an empty text still makes a field of the line.
bool Unhex(std::string_view hex, std::string* bytes) {
  bytes->clear();
  if (hex == "-") return true;
  if (hex.size() % 2 != 0) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes->push_back(static_cast<char>(high * 16 + low));
  }
  return true;
}

std::string HexField(std::string_view bytes) {
  return bytes.empty() ? "-" : Hex(bytes);
}

template <typename Number>
bool ReadNumber(std::string_view text, Number* value) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string_view> SplitBlanks(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (start < line.size()) {
    size_t blank = line.find(' ', start);
    if (blank == std::string_view::npos) blank = line.size();
    if (blank > start) fields.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
  return fields;
}

bool ParseEntry(std::string_view line, PaperEntry* entry) {
  const std::vector<std::string_view> fields = SplitBlanks(line);
  if (fields.size() == kFieldsPerLine + 1) {
    if (fields[kFieldsPerLine] != kDeletedMark) return false;
    entry->of_deleted_record = true;
  } else if (fields.size() != kFieldsPerLine) {
    return false;
  }
  if (!ReadNumber(fields[0], &entry->subject) || entry->subject < 0 ||
      entry->subject >= kSubjects) {
    return false;
  }
  entry->stored = std::string(fields[2]);
  // A stored name is only ever one this program made: no other can lead out of the folder.
  if (!StoredPaperNumber(entry->stored)) return false;
  return Unhex(fields[1], &entry->record_text) && ReadNumber(fields[3], &entry->size) &&
         Unhex(fields[4], &entry->shown) && !entry->shown.empty();
}

}  // namespace

std::string_view PaperIdentity(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) --end;
  return text.substr(0, end);
}

std::vector<const PaperEntry*> PapersIndex::PapersOf(int subject, std::string_view text) const {
  std::vector<const PaperEntry*> papers;
  for (const PaperEntry& entry : entries) {
    if (entry.BelongsTo(subject, text)) papers.push_back(&entry);
  }
  return papers;
}

int PapersIndex::NextNumber() const {
  int highest = 0;
  for (const PaperEntry& entry : entries) {
    highest = std::max(highest, StoredPaperNumber(entry.stored).value_or(0));
  }
  return highest + 1;
}

std::string FormatPapersIndex(const PapersIndex& index) {
  std::string text(kHeader);
  text += "\n";
  for (const PaperEntry& e : index.entries) {
    text += std::to_string(e.subject) + " " + HexField(e.record_text) + " " + e.stored + " " +
            std::to_string(e.size) + " " + HexField(e.shown) +
            (e.of_deleted_record ? " " + std::string(kDeletedMark) : std::string()) + "\n";
  }
  return text;
}

bool ParsePapersIndex(std::string_view text, PapersIndex* index, std::string* error) {
  index->entries.clear();
  size_t start = 0;
  int number = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (number == 1) {
      if (line != kHeader) {
        *error = "line 1 is not \"" + std::string(kHeader) + "\"";
        return false;
      }
      continue;
    }
    if (line.empty()) continue;
    // The fingerprint of the table a save wrote the index with (papers_link.h).
    if (number == 2 && line.starts_with(kTableLinePrefix)) continue;
    PaperEntry entry;
    if (!ParseEntry(line, &entry)) {
      *error = "line " + std::to_string(number) + " is no paper's line";
      return false;
    }
    index->entries.push_back(std::move(entry));
  }
  if (number == 0) {
    *error = "it is empty";
    return false;
  }
  return true;
}

}  // namespace thb
