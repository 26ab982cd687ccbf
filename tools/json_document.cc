/*
 * Reads JSON text into a tree of JsonValue and writes texts as JSON strings. ReadJson clears the
 * tree and lets the nlohmann parser drive a TreeBuilder, whose callbacks put each value into the
 * innermost open list or object, or at the root when none is open. A callback that returns false
 * stops the parse, and the tree may then be partly built. Repeated member names are all kept, in
 * order, which lets a caller detect them.
 */
#include "tools/json_document.h"

#include <nlohmann/json.hpp>

namespace thb {
namespace {

using Json = nlohmann::json;

// Builds the tree as the parser reports what it reads. The values on the stack stay in place
// while they are open: only the innermost one gains members.
class TreeBuilder final : public nlohmann::json_sax<Json> {
 public:
  TreeBuilder(JsonValue* root, std::string* error) : root_(root), error_(error) {}

  bool null() override { return Add(JsonValue::Kind::kNull, ""); }
  bool boolean(bool value) override {
    return Add(JsonValue::Kind::kBoolean, value ? "true" : "false");
  }
  bool number_integer(number_integer_t value) override {
    // Only integers that fit 64 bits come through the two integer callbacks; the parser passes
    // larger ones to number_float.
    return Add(JsonValue::Kind::kNumber, std::to_string(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    return Add(JsonValue::Kind::kNumber, std::to_string(value));
  }
  // The double is ignored and the source text kept, so 99999999999999999999, too large for 64
  // bits, keeps its digits.
  bool number_float(number_float_t, const string_t& text) override {
    return Add(JsonValue::Kind::kNumber, text);
  }
  bool string(string_t& value) override { return Add(JsonValue::Kind::kString, value); }
  // JSON text has no binary values; the interface requires the override.
  bool binary(binary_t&) override { return Add(JsonValue::Kind::kNull, ""); }
  bool start_object(std::size_t) override { return Open(JsonValue::Kind::kObject); }
  bool key(string_t& name) override {
    // Adds the member with a null value for now; the value reported next replaces it in Place.
    open_.back()->members.push_back({name, JsonValue()});
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(JsonValue::Kind::kArray); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& problem) override {
    std::string what = problem.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without its tag.
    if (const size_t tag_end = what.find("] "); tag_end != std::string::npos) {
      what.erase(0, tag_end + 2);
    }
    *error_ = what;
    return false;
  }

 private:
  // Returns where the value now sits, so that Open can keep a pointer to it.
  JsonValue* Place(JsonValue value) {
    if (open_.empty()) {
      *root_ = std::move(value);
      return root_;
    }
    JsonValue* parent = open_.back();
    if (parent->kind == JsonValue::Kind::kArray) {
      // Growing the list may move earlier items, but those are closed and no pointer on the stack
      // leads to them.
      parent->items.push_back(std::move(value));
      return &parent->items.back();
    }
    parent->members.back().value = std::move(value);
    return &parent->members.back().value;
  }

  bool Add(JsonValue::Kind kind, std::string text) {
    JsonValue value;
    value.kind = kind;
    value.text = std::move(text);
    Place(std::move(value));
    return true;
  }

  bool Open(JsonValue::Kind kind) {
    // Checked before the new level opens: 32 nested lists are accepted and the 33rd stops the
    // parse. The parser does not call parse_error in that case, so this message stands.
    if (open_.size() >= kJsonDepthLimit) {
      *error_ =
          "lists and objects are nested more than " + std::to_string(kJsonDepthLimit) + " deep";
      return false;
    }
    JsonValue value;
    value.kind = kind;
    open_.push_back(Place(std::move(value)));
    return true;
  }

  bool Close() {
    open_.pop_back();
    return true;
  }

  JsonValue* root_;
  std::string* error_;
  std::vector<JsonValue*> open_;
};

}  // namespace

// Searches in file order, so the first of repeated names is found. Other kinds have no members and
// give null, which spares callers a check of the kind.
const JsonValue* JsonValue::Member(std::string_view name) const {
  for (const JsonMember& member : members) {
    if (member.name == name) return &member.value;
  }
  return nullptr;
}

bool ReadJson(std::string_view text, JsonValue* document, std::string* error) {
  *document = JsonValue();
  TreeBuilder builder(document, error);
  // The whole text must be one document; anything but white space after it is an error.
  return Json::sax_parse(text.begin(), text.end(), &builder);
}

std::string JsonString(std::string_view utf8) {
  return Json(std::string(utf8)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string_view DescribeJsonKind(JsonValue::Kind kind) {
  switch (kind) {
    case JsonValue::Kind::kNull:
      return "null";
    case JsonValue::Kind::kBoolean:
      return "true or false";
    case JsonValue::Kind::kNumber:
      return "a number";
    case JsonValue::Kind::kString:
      return "a text";
    case JsonValue::Kind::kArray:
      return "a list";
    case JsonValue::Kind::kObject:
      return "an object";
  }
  return "a value";
}

}  // namespace thb
