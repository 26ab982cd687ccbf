// The papers of a record in thb: F9 in the data window (as an extended key only: the typed
// "C" that shares its code stays inert) opens a window over the data window listing the
// photos, receipts and policies kept with the record shown — each paper's name, kind, size and
// date — with a bar to pick one. Enter shows a picture inside the terminal (sixel, kitty's
// graphics or block symbols, as the terminal has them) until a key, and opens any other paper
// with the desktop's opener where there is a desktop, else says where its file is; Ins adds a
// file typed in (Tab completes the names of its directory); Del takes the paper away after
// asking, its file kept among the backups. Esc, F9 or F10 close the window.
// Adding and removing change only the papers folder and its index, never the table file, and
// the papers kept in thb's state are read again after each. The record counter line marks a
// record that has papers ("Record 3 of 16  ■ 2 papers").
#pragma once

#include <cstddef>
#include <string>

#include "main/core/data_window_state.h"

namespace thb {

struct Thb;

// "■ 2 papers", "■ 1 paper"; "" for none.
std::string PapersMarkText(size_t count);

// The number of papers of the data window's current record (0 on the empty form), from the
// papers kept in thb's state, which are read the first time they are asked for.
size_t PapersOfCurrentRecord(Thb& thb, const DataWindowState& state);

// Writes the mark of the current record behind the record counter (blanks where it has none),
// and the name of the papers key, F9, on the counter's line; ErasePapersMark blanks both, while
// a record is entered or the window closes.
void ShowPapersMark(Thb& thb, const DataWindowState& state);
void ErasePapersMark(Thb& thb, const DataWindowState& state);

// The data window's papers command: the window of the current record's papers. On the empty
// form there is no record to keep papers with: a message says so.
void PapersCommand(Thb& thb, DataWindowState& state);

}  // namespace thb
