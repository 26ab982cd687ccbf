#include "table/paper_names.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <utility>

namespace thb {

namespace {

constexpr char kStoredPrefix = 'P';
constexpr size_t kNumberDigits = 6;
constexpr size_t kLongestExtension = 8;
constexpr std::string_view kPaperWithoutName = "paper";

// The extension of a name, lowered, where it is letters and digits only and short; "" else.
std::string SafeExtension(std::string_view name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return "";
  const std::string_view extension = name.substr(dot + 1);
  if (extension.empty() || extension.size() > kLongestExtension) return "";
  std::string lowered;
  for (const char c : extension) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || !std::isalnum(byte)) return "";
    lowered.push_back(static_cast<char>(std::tolower(byte)));
  }
  return lowered;
}

}  // namespace

std::string StoredPaperName(int number, std::string_view shown) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%0*d", static_cast<int>(kNumberDigits), number);
  std::string name = std::string(1, kStoredPrefix) + digits;
  if (const std::string extension = SafeExtension(shown); !extension.empty()) {
    name += "." + extension;
  }
  return name;
}

std::optional<int> StoredPaperNumber(std::string_view stored) {
  if (stored.size() < 1 + kNumberDigits || stored[0] != kStoredPrefix) return std::nullopt;
  const std::string_view digits = stored.substr(1, kNumberDigits);
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  int number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Only the names StoredPaperName makes: a stray "P000001.PDF" or "P000001x" is another file.
  if (StoredPaperName(number, stored) != stored) return std::nullopt;
  return number;
}

std::string ShownPaperName(std::string_view path) {
  const size_t slash = path.rfind('/');
  std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = '_';
  }
  if (name.empty() || name == "." || name == "..") return std::string(kPaperWithoutName);
  return name;
}

std::string_view PaperKind(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kKinds = {{
      {"png", "PNG picture"},
      {"jpg", "JPEG picture"},
      {"jpeg", "JPEG picture"},
      {"gif", "GIF picture"},
      {"webp", "WebP picture"},
      {"tif", "TIFF picture"},
      {"tiff", "TIFF picture"},
      {"pdf", "PDF document"},
      {"txt", "text"},
      {"heic", "HEIC picture"},
  }};
  const std::string extension = SafeExtension(name);
  for (const auto& [known, kind] : kKinds) {
    if (extension == known) return kind;
  }
  return "file";
}

}  // namespace thb
