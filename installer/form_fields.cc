#include "installer/form_fields.h"

#include "installer/hard_disk_copy.h"
#include "installer/help_texts.h"
#include "installer/status_lines.h"
#include "installer/thbinst_state.h"
#include "installer/work_windows.h"

namespace thb {
namespace {

// Fills in what the fields have in common. The character set starts as printable and no check is
// set, so callers change these on the stored field afterwards.
FormField Field(FieldVariable variable, FormFieldType type, int row, int column, int width,
                int max_length, int help) {
  FormField field;
  field.variable = std::move(variable);
  field.type = type;
  field.row = row;
  field.column = column;
  field.width = width;
  field.max_length = max_length;
  field.character_set = kPrintable;
  field.alignment = kAlignLeft;
  field.normal_attr = kFieldAttr;
  field.edit_attr = kFieldEditAttr;
  field.status_line = kStatusFormField;
  field.help_number = help;
  return field;
}

// A failing field shows the range message and keeps the cursor.
int RangeFailure(MenuSystem& menus, char lo, char hi) {
  // The text is set at each failure because the slot is shared and the limits differ by field. The
  // message number doubles as the check's result, where 0 means the value passed.
  menus.SetMessage(kPendingMessage, RangeMessage(lo, hi));
  return kPendingMessage;
}

FieldCheck DriveCheck(DriveRange range) {
  // The range is captured by value, since the parameter is gone by the time the form runs the
  // check.
  return [range](MenuSystem& menus, const FormValue& value) {
    return DriveInRange(value.text, range) ? 0 : RangeFailure(menus, range.lo, range.hi);
  };
}

int CopyAnswerCheck(MenuSystem& menus, const FormValue& value) {
  return CopyAnswerValid(static_cast<uint8_t>(value.integer)) ? 0 : RangeFailure(menus, 'Y', 'N');
}

void DeclareHardDiskFields(FormEntry& forms, HardDiskAnswers& answers) {
  // The assignment yields the field stored in the form, so the lines below change that one and not
  // a temporary copy.
  FormField& master = forms.field(kMasterDriveField) =
      Field(&answers.master_drive, FormFieldType::kText, 3, 64, 2, 2, kHelpFloppy);
  master.character_set = kPathName;
  master.check = DriveCheck(kMasterDriveRange);
  FormField& working = forms.field(kWorkingDriveField) =
      Field(&answers.working_drive, FormFieldType::kText, 5, 64, 2, 2, kHelpHardDrive);
  working.character_set = kPathName;
  working.check = DriveCheck(kWorkingDriveRange);
  forms.field(kDirectoryField) =
      Field(&answers.directory, FormFieldType::kText, 7, 44, 24,
            static_cast<int>(HardDiskAnswers::kDirectoryLength), kHelpDirectory);
  forms.field(kDirectoryField).character_set = kPathName;
  FormField& answer = forms.field(kCopyAnswerField) =
      Field(&answers.copy_answer, FormFieldType::kChar, 9, 44, 1, 1, kHelpCopyAnswer);
  answer.check = CopyAnswerCheck;
}

void DeclareChoiceFields(FormEntry& forms, MenuEdit& edit) {
  constexpr int kWidth = 21;
  constexpr int kLength = static_cast<int>(ChoiceTable::kNameCapacity);
  forms.field(kMenuNameField) =
      Field(&edit.name, FormFieldType::kText, 2, 13, kWidth, kLength, kHelpMenuName);
  forms.field(kMenuNameField).character_set = kTextCharacters;
  for (int k = 0; k < kEntriesPerChoiceMenu; ++k) {
    FormField& entry = forms.field(kFirstEntryField + k) =
        Field(&edit.entries[static_cast<size_t>(k)], FormFieldType::kText, 4 + k, 13, kWidth,
              kLength, kHelpMenuEntries);
    entry.character_set = kTextCharacters;
  }
}

void DeclarePrinterFields(FormEntry& forms, PrinterCopies& copies) {
  forms.field(kLinesPerPageField) =
      Field(&copies.lines_per_page, FormFieldType::kByte, 2, 25, 3, 3, kHelpPrinter);
  forms.field(kCharsPerLineField) =
      Field(&copies.chars_per_line, FormFieldType::kByte, 3, 25, 3, 3, kHelpPrinter);
  for (int i = 0; i < PrinterCodes::kCodeCount; ++i) {
    forms.field(kFirstCodeField + i) =
        Field(&copies.codes[static_cast<size_t>(i)], FormFieldType::kText, 5 + i, 25,
              static_cast<int>(kPrinterDisplayWidth), static_cast<int>(kPrinterDisplayLength),
              kHelpPrinter);
  }
  for (int n : {kLinesPerPageField, kCharsPerLineField}) {
    forms.field(n).character_set = kDigits;
  }
}

// A Linux path, of any characters a file name may hold here, as long as a form field takes.
void DeclareSaveDirectoryField(FormEntry& forms, std::string& directory) {
  constexpr int kRow = 4;
  constexpr int kColumn = 2;
  constexpr int kWidth = 64;
  FormField& field = forms.field(kSaveDirectoryField) =
      Field(&directory, FormFieldType::kText, kRow, kColumn, kWidth,
            static_cast<int>(FormEntry::kMaxText), 0);
  field.status_line = kStatusSaveDirectory;
}

}  // namespace

void DeclareFormFields(Thbinst& thbinst) {
  MenuSystem& menus = thbinst.menus;
  for (size_t n = 0; n < kInstallerFormMessages.size(); ++n) {
    menus.SetMessage(static_cast<int>(n) + 1, kInstallerFormMessages[n]);
  }
  FormEntry& forms = menus.forms();
  forms.SetCurrentFieldAttr(0x1F);
  forms.SetEnterMovesOn(true);
  forms.SetNumLockForNumbers(false);
  // Text that is no number, or a number out of range, says " Invalid entry." (message 1).
  forms.SetInvalidEntryMessage(kInvalidEntryFormMessage);
  DeclareHardDiskFields(forms, thbinst.hard_disk);
  DeclareChoiceFields(forms, thbinst.choice.edit);
  DeclarePrinterFields(forms, thbinst.printer);
  DeclareSaveDirectoryField(forms, thbinst.save_directory);
}

void ShowWorkWindowFields(Thbinst& thbinst) {
  Windows& windows = thbinst.windows;
  FormEntry& forms = thbinst.menus.forms();
  // The master drive field is drawn in both windows from the same variable, so the two show the
  // same answer. Each window is selected before its fields are drawn, and SelectTop at the end
  // undoes the selection for whatever is written next.
  windows.SelectHidden(kFloppyWindow);
  forms.ShowFormFields(kMasterDriveField, kMasterDriveField);
  windows.SelectHidden(kHardDriveWindow);
  forms.ShowFormFields(kMasterDriveField, kCopyAnswerField);
  windows.SelectTop();
}

}  // namespace thb
