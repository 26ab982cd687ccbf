// Printed pages as a PDF: one PDF page per sheet, 11 inches high and at least 8.5 wide (wider
// where a line reaches further), the characters in a monospaced font at the widths the printer
// gave them (10 or 17.14 an inch, doubled when enlarged), underlines drawn under them. Made by
// cairo's PDF surface, of the cairo library loaded for it, into memory; the caller writes the
// file (through the file-system seam, so a failed write leaves no half file).
#pragma once

#include <memory>
#include <string>

#include "tools/print_interpreter.h"

namespace thb {

class CairoLibrary;

class PdfPages {
 public:
  // Draws with that library, which must outlive the document.
  explicit PdfPages(const CairoLibrary& cairo);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  bool ok() const;
  // Why the document could not be made (cairo's words).
  std::string error() const;

  void AddPage(const PrintedPage& page);
  // Finishes the document; false when cairo could not make it.
  bool Finish();
  // The PDF's bytes, once finished.
  const std::string& bytes() const;

 private:
  struct Cairo;
  std::unique_ptr<Cairo> cairo_;
};

}  // namespace thb
