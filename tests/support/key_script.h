// KeyScript: the keys of a test as the user's hands press them, in pieces that concatenate, so a
// script reads as the steps it takes:
//
//   const KeyScript open = {"Enter", "Down", "Enter"};   // title screen, the second subject
//   const KeyScript leave = {"F10", "End", "Enter"};     // back to the menu, "exit to DOS"
//   Run({open, {"F2", "Hall", "Enter"}, leave});
//
// Entries are those of the headless console (key names, typed text, PcKeys, Typed(...)).
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/headless_console.h"

namespace thb {

class KeyScript {
 public:
  KeyScript() = default;
  KeyScript(std::initializer_list<ScriptEntry> entries) : entries_(entries) {}
  KeyScript(std::vector<ScriptEntry> entries) : entries_(std::move(entries)) {}  // NOLINT
  // The pieces one after another.
  KeyScript(std::initializer_list<KeyScript> pieces) {
    for (const KeyScript& piece : pieces) *this += piece;
  }

  KeyScript& operator+=(const KeyScript& more) {
    entries_.insert(entries_.end(), more.entries_.begin(), more.entries_.end());
    return *this;
  }
  friend KeyScript operator+(KeyScript keys, const KeyScript& more) { return keys += more; }

  const std::vector<ScriptEntry>& entries() const { return entries_; }
  operator const std::vector<ScriptEntry>&() const { return entries_; }  // NOLINT
  size_t size() const { return entries_.size(); }

 private:
  std::vector<ScriptEntry> entries_;
};

}  // namespace thb
