// PrintSubject: printing from the print menu of a data window. "Print" sends the records of the
// current subject as a report, with a progress window counting the records out; "Blank Form"
// asks how many forms to print and sends them. Both end with the printer's reset code.
//
// The bytes come from the printed stream (print_stream.h); this is the part with the screen: the
// progress window, the forms count, "No records to print", and the message box of a printer that
// failed, which names the printer and the system's reason. After a failure the table is as it
// was; nothing is read from the keyboard while records print, except Esc once the printer has
// taken nothing for a few seconds (the window says so), which gives the run up. The ending
// signals end a waiting run as they end the program elsewhere.
#pragma once

#include <string_view>

#include "main/print/print_menu.h"

namespace thb {

struct Thb;

inline constexpr std::string_view kWritingRecords = "Writing records to Printer";
inline constexpr std::string_view kRecordsOut = "Records out: ";
inline constexpr std::string_view kHowManyForms = "How many forms do you want printed?";
inline constexpr std::string_view kPageWillHold = "A page will hold ";
inline constexpr std::string_view kFormsWord = " forms";
inline constexpr std::string_view kCannotPrintTo = "Cannot print to ";
// After a run: "Printed 14 records to THB.PRN", "Printed 7 blank forms to |lp -o raw".
inline constexpr std::string_view kPrintedStart = "Printed ";
inline constexpr std::string_view kPrintedTo = " to ";
inline constexpr std::string_view kRecordWord = "record";
inline constexpr std::string_view kRecordsWord = "records";
inline constexpr std::string_view kBlankFormWord = "blank form";
inline constexpr std::string_view kBlankFormsWord = "blank forms";
// The progress window's first line while the printer takes nothing (Esc gives the run up).
inline constexpr std::string_view kPrinterStalled = "Printer not answering - Esc gives up";
// The largest forms count: the count is held in one byte.
inline constexpr int kMostForms = 255;

// Prints in the given mode; false when the printer failed (the user has seen why).
bool PrintSubject(Thb& thb, PrintMode mode);

}  // namespace thb
