// JSON through nlohmann-json (Debian's nlohmann-json3-dev): a document read into a small tree
// that keeps every number as the exact text the file wrote ("12.50" stays "12.50", and a
// 20-digit number loses no digit, as it would through a double), and texts written as JSON
// strings. Nesting deeper than anything the export writes is refused, so no input can make the
// tree deep enough to exhaust the stack.
// Pure: texts in, texts out; nothing here throws.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace thb {

inline constexpr size_t kJsonDepthLimit = 32;

struct JsonMember;

struct JsonValue {
  enum class Kind : uint8_t { kNull, kBoolean, kNumber, kString, kArray, kObject };
  Kind kind = Kind::kNull;
  std::string text;                 // a number as written, a string's UTF-8, "true" or "false"
  std::vector<JsonValue> items;     // kArray
  std::vector<JsonMember> members;  // kObject, in the file's order

  // The member of that name, or null.
  const JsonValue* Member(std::string_view name) const;
};

struct JsonMember {
  std::string name;
  JsonValue value;
};

// Reads a whole document. On failure *error tells where (line and column) and why.
bool ReadJson(std::string_view text, JsonValue* document, std::string* error);

// A UTF-8 text as a JSON string, quotes included.
std::string JsonString(std::string_view utf8);

// What a value is, in a message: "a number", "a list", ...
std::string_view DescribeJsonKind(JsonValue::Kind kind);

}  // namespace thb
