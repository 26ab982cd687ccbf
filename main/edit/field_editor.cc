#include "main/edit/field_editor.h"

#include <algorithm>

#include "fields/pictures.h"
#include "screen/keys.h"

namespace thb {
namespace {

namespace fk = field_editor_key;

bool IsPrintable(EditorKey key) {
  if (!key.character) return false;
  return (key.code >= kFirstPrintable && key.code <= kLastPrintable) ||
         key.code >= kFirstUpperPrintable;
}

// A typed character from the code page's upper half is never an editing key, though its code
// equals an extended key's (200 is both "╚" and Up).
bool CanEdit(EditorKey key) {
  return !key.character || key.code < kFirstUpperPrintable;
}

// What the terminal sends for a character the code page lacks ("€"): refused like any character
// the field does not take.
bool IsUntypable(EditorKey key) {
  return !key.character && key.code == EditorCode(scan::kUntypable);
}

std::string Blanks(int count) {
  return std::string(static_cast<size_t>(std::max(count, 0)), ' ');
}

// The picture cursor as both editors move it. It may stand one cell past the picture (behind a
// full text), never further, and never before the first cell, however the keys drift it from
// the character it belongs to.
class PictureCursor {
 public:
  explicit PictureCursor(std::string_view picture) : picture_(picture) {}

  int cell() const { return cell_; }
  void MoveTo(int cell) { cell_ = std::clamp(cell, 0, Width()); }
  void ToFirstCell() { MoveTo(FirstPictureCell(picture_)); }
  void ToLastCell() { MoveTo(Width() - 1); }

  // One cell right, then on over literal cells while short of the last cell.
  void StepRight() {
    MoveTo(cell_ + 1);
    while (cell_ < Width() - 1 && !IsEntryCell(cell_)) ++cell_;
  }
  // One cell left, and one more when that cell is a literal.
  void StepLeft() {
    MoveTo(cell_ - 1);
    if (cell_ > 0 && !IsEntryCell(cell_)) --cell_;
  }
  // One cell left, onto a literal as well.
  void StepBack() { MoveTo(cell_ - 1); }
  // Off a literal leftwards onto a "#", unless standing on the last cell (or past it).
  void BackOntoEntryCell() {
    if (cell_ >= Width() - 1) return;
    while (cell_ > 0 && !IsEntryCell(cell_)) --cell_;
  }

 private:
  int Width() const { return static_cast<int>(picture_.size()); }
  bool IsEntryCell(int cell) const {
    return cell >= 0 && cell < Width() && picture_[static_cast<size_t>(cell)] == kPictureCell;
  }

  std::string_view picture_;
  int cell_ = 0;
};

// What both editors share: the request, the text, the cursor, the first-key flag and the io.
class EditorBase {
 protected:
  EditorBase(FieldEditorIo& io, const EditRequest& request)
      : io_(io), request_(request), text_(request.text), cursor_(request.picture) {}

  int PictureWidth() const { return static_cast<int>(request_.picture.size()); }
  size_t Limit() const { return static_cast<size_t>(std::max(request_.limit, 0)); }
  bool Accepts(uint8_t code) const { return request_.accepted.test(code); }
  bool Ends(uint8_t upper) const { return request_.exit_set.test(upper); }

  // The last character falls off a full text to make room for one more.
  void MakeRoomForOne() {
    if (!text_.empty() && text_.size() >= Limit()) text_.pop_back();
  }

  FieldEditorIo& io_;
  const EditRequest& request_;
  std::string text_;
  PictureCursor cursor_;
  int end_cell_ = 0;
  bool first_key_ = true;
};

// The editing keys of both editors. Each editor gives the actions its own meaning (Del takes
// the character after the insertion point in one, the one under the cursor in the other), but
// the keys are the same: a printable character is typed, any key not listed does nothing.
template <class Editor>
void ActByKey(Editor& editor, EditorKey key) {
  struct KeyAction {
    uint8_t code;
    void (Editor::*act)();
  };
  static constexpr KeyAction kKeys[] = {
      {editor_key::kF1, &Editor::Help},     {editor_key::kHome, &Editor::Home},
      {editor_key::kCtrlA, &Editor::Home},  {editor_key::kRight, &Editor::Right},
      {editor_key::kCtrlD, &Editor::Right}, {editor_key::kEnd, &Editor::End},
      {fk::kCtrlF, &Editor::End},           {editor_key::kDel, &Editor::Delete},
      {fk::kCtrlG, &Editor::Delete},        {editor_key::kBackspace, &Editor::Backspace},
      {editor_key::kLeft, &Editor::Left},   {fk::kCtrlS, &Editor::Left},
      {fk::kCtrlY, &Editor::DeleteToEnd},
  };
  if (IsPrintable(key)) return editor.Type(key.code);
  if (IsUntypable(key)) return editor.Refuse();
  if (!CanEdit(key)) return;
  for (const KeyAction& action : kKeys) {
    if (action.code == key.code) return (editor.*action.act)();
  }
}

class PictureEditor : private EditorBase {
 public:
  PictureEditor(FieldEditorIo& io, const EditRequest& request) : EditorBase(io, request) {}

  EditResult Run() {
    Draw();
    first_key_ = true;
    no_redraw_ = true;
    for (;;) {
      if (!no_redraw_) Draw();
      no_redraw_ = false;
      if (first_key_) {
        cursor_.ToFirstCell();
        insertion_ = 0;
      }
      io_.PlaceCursor(cursor_.cell());
      const EditorKey key = io_.ReadKey();
      if (key.code == editor_key::kEsc && insertion_ > 0) {
        BlankTheField();
        continue;
      }
      const uint8_t upper = UpperCased(key.code);
      if (CanEdit(key) && Ends(upper)) return {text_, upper};
      ActByKey(*this, key);
      first_key_ = false;
    }
  }

 private:
  friend void ActByKey<PictureEditor>(PictureEditor& editor, EditorKey key);

  void Draw() { end_cell_ = ShowPictureField(io_, request_.picture, text_); }

  // Esc after typing: the field becomes blanks, and the next character replaces them.
  void BlankTheField() {
    text_ = Blanks(request_.limit);
    io_.WriteCells(0, Blanks(request_.limit));
    insertion_ = 0;
    first_key_ = true;
  }

  void Type(uint8_t c) {
    if (insertion_ >= Limit() || !Accepts(c)) return io_.Beep();
    if (first_key_) StartAfresh();
    MakeRoomForOne();
    text_.insert(std::min(insertion_, text_.size()), 1, static_cast<char>(c));
    ++insertion_;
    cursor_.StepRight();
  }

  // The first character typed replaces the old value: the field is blanked, with the literals
  // before its first "#" (the "(" of a phone) drawn again.
  void StartAfresh() {
    io_.WriteCells(0, Blanks(PictureWidth()));
    text_.clear();
    const int first = FirstPictureCell(request_.picture);
    io_.WriteCells(0, request_.picture.substr(0, static_cast<size_t>(first)));
    io_.PlaceCursor(first);
  }

  void Help() { io_.Help(); }
  void Refuse() { io_.Beep(); }
  void Home() {
    cursor_.ToFirstCell();
    insertion_ = 0;
    no_redraw_ = true;
  }
  void Right() {
    if (insertion_ < text_.size()) {
      cursor_.StepRight();
      ++insertion_;
    }
    no_redraw_ = true;
  }
  void End() {
    cursor_.MoveTo(end_cell_);
    insertion_ = text_.size();
    no_redraw_ = true;
  }
  void Delete() {
    if (insertion_ < text_.size()) text_.erase(insertion_, 1);
  }
  void Backspace() {
    if (insertion_ == 0) return;
    text_.erase(insertion_ - 1, 1);
    cursor_.StepBack();
    --insertion_;
  }
  void Left() {
    if (insertion_ > 0) {
      cursor_.StepLeft();
      --insertion_;
    }
    no_redraw_ = true;
  }
  void DeleteToEnd() {
    io_.WriteCells(0, Blanks(request_.limit));
    text_.resize(insertion_);
  }

  size_t insertion_ = 0;  // characters of the text before the insertion
  bool no_redraw_ = true;
};

class NumericEditor : private EditorBase {
 public:
  NumericEditor(FieldEditorIo& io, const EditRequest& request) : EditorBase(io, request) {}

  EditResult Run() {
    Draw();
    std::erase(text_, ' ');
    // A point stored by an older reader counts as nothing, as the value is shown: the amount
    // edited is the one on the screen.
    if (request_.cents_after_point) std::erase(text_, '.');
    first_key_ = true;
    for (;;) {
      Draw();
      if (first_key_) {
        cursor_.ToLastCell();
        under_ = text_.size();
      }
      io_.PlaceCursor(cursor_.cell());
      const EditorKey key = io_.ReadKey();
      if (key.code == editor_key::kEsc && !first_key_) {
        text_.clear();
        first_key_ = true;
        continue;
      }
      const uint8_t upper = UpperCased(key.code);
      if (CanEdit(key) && Ends(upper)) return {RightAligned(Digits(text_), PictureWidth()), upper};
      ActByKey(*this, key);
      first_key_ = false;
    }
  }

 private:
  friend void ActByKey<NumericEditor>(NumericEditor& editor, EditorKey key);

  void Draw() {
    end_cell_ = ShowNumericField(io_, request_.picture, Digits(text_), request_.limit);
  }

  // The value as it is stored: in a dollar field with a typed point, the digits before it and
  // two after it (".5" is 50, "1500.5" is 150050), without leading zeros; any other text as
  // typed.
  std::string Digits(const std::string& typed) const {
    if (!request_.cents_after_point) return typed;
    const size_t point = typed.find('.');
    if (point == std::string::npos) return typed;
    std::string cents = typed.substr(point + 1);
    cents.resize(kCentsDigits, '0');
    std::string digits = typed.substr(0, point) + cents;
    const size_t first = digits.find_first_not_of('0');
    digits.erase(0, first == std::string::npos ? digits.size() - 1 : first);
    return digits;
  }

  // A dollar field's point, and every character typed while the text holds one: the value must
  // fit whole, so what would not is refused with the beep instead of cutting a digit off.
  void TypeWithPoint(uint8_t c) {
    if (Room() == 0 || !Accepts(c)) return io_.Beep();
    std::string typed = first_key_ ? std::string() : text_;
    const size_t under = first_key_ ? 0 : under_;
    if (c == '.' && typed.find('.') != std::string::npos) return io_.Beep();
    typed.insert(std::min(under, typed.size()), 1, static_cast<char>(c));
    const size_t point = typed.find('.');
    if (typed.size() - point - 1 > kCentsDigits || Digits(typed).size() > Room()) {
      return io_.Beep();
    }
    if (first_key_) io_.WriteCells(0, Blanks(PictureWidth()));
    text_ = std::move(typed);
    under_ = under + 1;
    cursor_.BackOntoEntryCell();
  }

  bool HoldsPoint() const { return !first_key_ && text_.find('.') != std::string::npos; }

  // The digit goes in behind the one under the cursor; the display is right-aligned, so it
  // shows under the cursor and the digits before it move one cell left. In a full text with the
  // cursor on its last digit the new digit replaces that one; the next is refused.
  void Type(uint8_t c) {
    if (request_.cents_after_point && (c == '.' || HoldsPoint())) return TypeWithPoint(c);
    if (Room() == 0 || under_ > Room() || !Accepts(c)) return io_.Beep();
    if (first_key_) {
      io_.WriteCells(0, Blanks(PictureWidth()));
      text_.clear();
      under_ = 0;
    }
    if (!text_.empty() && text_.size() >= Room()) text_.pop_back();
    text_.insert(std::min(under_, text_.size()), 1, static_cast<char>(c));
    ++under_;
    cursor_.BackOntoEntryCell();
  }

  void Help() { io_.Help(); }
  void Refuse() { io_.Beep(); }
  void Home() {
    cursor_.ToFirstCell();
    under_ = 0;
  }
  void Right() {
    if (under_ < text_.size()) {
      cursor_.StepRight();
      ++under_;
    }
  }
  void End() {
    cursor_.MoveTo(end_cell_);
    under_ = text_.size();
  }
  void Delete() {
    if (under_ >= 1 && under_ <= text_.size()) {
      text_.erase(under_ - 1, 1);
      --under_;
    }
  }
  void Backspace() {
    if (under_ < 2) return;
    if (under_ - 2 < text_.size()) text_.erase(under_ - 2, 1);
    --under_;
  }
  void Left() {
    if (under_ > 0) {
      cursor_.StepLeft();
      --under_;
    }
  }
  void DeleteToEnd() {
    io_.WriteCells(0, Blanks(request_.limit));
    if (under_ < text_.size()) text_.resize(under_);
  }

  // The most characters the text may hold: the limit, or the caller's room when smaller.
  size_t Room() const {
    if (request_.room < 0) return Limit();
    return std::min(Limit(), static_cast<size_t>(request_.room));
  }

  // 1-based place of the character under the cursor; 0 before the first.
  size_t under_ = 0;
  static constexpr size_t kCentsDigits = 2;
};

}  // namespace

int ShowPictureField(FieldEditorIo& io, std::string_view picture, std::string_view text) {
  const PictureDisplay shown = ShowPictureValue(picture, text);
  io.WriteCells(0, shown.cells);
  return shown.end_cell;
}

int ShowNumericField(FieldEditorIo& io, std::string_view picture, std::string_view text,
                     int limit) {
  const PictureDisplay shown = ShowNumericValue(picture, text, limit);
  io.WriteCells(0, shown.cells);
  return shown.end_cell;
}

EditResult RunPictureEditor(FieldEditorIo& io, const EditRequest& request) {
  return PictureEditor(io, request).Run();
}

EditResult RunNumericEditor(FieldEditorIo& io, const EditRequest& request) {
  return NumericEditor(io, request).Run();
}

}  // namespace thb
