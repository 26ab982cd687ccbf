// The report's pages as a PDF, drawn by cairo (loaded as render-print loads it): a page per
// report page at the paper's size and orientation, the text in DejaVu Sans Mono (embedded by
// cairo, so the PDF's text can be selected and searched), the title, the header row and the
// totals in bold, rules as thin lines. Made in memory; the caller writes the file.
#pragma once

#include <string>

#include "tools/report_table.h"

namespace thb {

class CairoLibrary;

// The PDF's bytes, or "" with *error set to cairo's words.
std::string ReportPdf(const CairoLibrary& cairo, const ReportPages& pages, std::string* error);

}  // namespace thb
