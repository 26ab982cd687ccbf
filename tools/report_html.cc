// The itemized report as one self-contained HTML file: the same sheets, lines and columns as
// the PDF, laid out in points so that a browser prints it to the same pages. Pure text; never
// touches a file.
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/report_table.h"

namespace thb {

namespace {

std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Points(double points) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2fpt", points);
  return buffer;
}

}  // namespace

std::string ReportHtml(const ReportTable& table, const ReportHeading& heading,
                       const ReportPages& pages) {
  const PageGeometry& g = pages.geometry;
  const double advance = kReportFontPoints * kReportAdvance;
  // The sheet's own height less a point, so that rounding never spills a sheet onto two.
  const double sheet = g.height_points() - 2 * kReportMarginPoints - 1;
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
      Escaped(table.title) + " \xE2\x80\x94 " + Escaped(heading.table_name) + "</title>\n<style>\n";
  out += "@page { size: " + g.paper.name + (g.landscape ? " landscape" : " portrait") +
         "; margin: " + Points(kReportMarginPoints) + "; }\n";
  out += "html, body { margin: 0; padding: 0; background: #fff; color: #000; }\n";
  out += "body { font-family: \"DejaVu Sans Mono\", monospace; font-size: " +
         Points(kReportFontPoints) + "; line-height: " + Points(kReportLinePoints) + "; }\n";
  out += "@media screen { body { background: #ccc; } .sheet { margin: 12pt auto; padding: " +
         Points(kReportMarginPoints) + "; box-shadow: 0 0 4pt #888; } }\n";
  out += ".sheet { background: #fff; width: " + Points(g.width_points() - 2 * kReportMarginPoints) +
         "; height: " + Points(sheet) +
         "; position: relative; overflow: hidden; break-after: page; page-break-after: always; }\n";
  out += ".sheet:last-child { break-after: auto; page-break-after: auto; }\n";
  out += ".line { height: " + Points(kReportLinePoints) + "; white-space: pre; }\n";
  out += "table { border-collapse: collapse; table-layout: fixed; }\n";
  out += "td, th { padding: 0; height: " + Points(kReportLinePoints) +
         "; white-space: pre; overflow: hidden; vertical-align: top; font-weight: normal; "
         "text-align: left; }\n";
  out += "td.amount, th.amount { text-align: right; }\n";
  out += "th, .title, tr.total td { font-weight: bold; }\n";
  out += "td.gap, th.gap { width: " + Points(kReportColumnGap * advance) + "; }\n";
  out += "tr.rule td { height: " + Points(kReportLinePoints) + "; }\n";
  out +=
      "tr.rule td.ruled { background: linear-gradient(#000, #000) no-repeat center / 100% 0.6pt; "
      "}\n";
  out += ".footer { position: absolute; bottom: 0; left: 0; }\n";
  out += "</style>\n</head>\n<body>\n";

  const size_t n = pages.widths.size();
  std::string colgroup = "<colgroup>";
  for (size_t c = 0; c < n; ++c) {
    if (c > 0) colgroup += "<col style=\"width: " + Points(kReportColumnGap * advance) + "\">";
    colgroup +=
        "<col style=\"width: " + Points(static_cast<double>(pages.widths[c]) * advance) + "\">";
  }
  colgroup += "</colgroup>\n";
  const auto cell_class = [&](size_t c) {
    return table.columns[c].amount ? " class=\"amount\"" : "";
  };

  for (const std::vector<ReportLine>& page : pages.pages) {
    out += "<section class=\"sheet\">\n";
    bool in_table = false;
    bool in_head = false;
    const auto open_table = [&] {
      if (in_table) return;
      out += "<table>\n" + colgroup;
      in_table = true;
    };
    for (const ReportLine& line : page) {
      switch (line.kind) {
        case ReportLine::Kind::kTitle:
          out += "<div class=\"line title\">" + Escaped(line.text) + "</div>\n";
          break;
        case ReportLine::Kind::kFooter:
          if (in_table) out += in_head ? "</thead>\n</table>\n" : "</tbody>\n</table>\n";
          in_table = in_head = false;
          out += "<div class=\"line footer\">" + Escaped(line.text) + "</div>\n";
          break;
        case ReportLine::Kind::kPlain:
          if (in_table) {
            out += "<tr><td colspan=\"" + std::to_string(2 * n - 1) + "\"></td></tr>\n";
          } else {
            out += "<div class=\"line\">" + Escaped(line.text) + "</div>\n";
          }
          break;
        case ReportLine::Kind::kHeader: {
          open_table();
          if (!in_head) out += "<thead>\n";
          in_head = true;
          out += "<tr>";
          for (size_t c = 0; c < n; ++c) {
            if (c > 0) out += "<th class=\"gap\"></th>";
            out += "<th" + std::string(cell_class(c)) + ">" + Escaped(line.cells[c]) + "</th>";
          }
          out += "</tr>\n";
          break;
        }
        case ReportLine::Kind::kRule: {
          open_table();
          out += "<tr class=\"rule\">";
          for (size_t c = 0; c < n; ++c) {
            if (c > 0) out += "<td class=\"gap\"></td>";
            const size_t start = [&] {
              size_t x = 0;
              for (size_t k = 0; k < c; ++k) x += pages.widths[k] + kReportColumnGap;
              return x;
            }();
            const bool ruled = start < line.text.size() && line.text[start] != ' ';
            out += ruled ? "<td class=\"ruled\"></td>" : "<td></td>";
          }
          out += "</tr>\n";
          if (in_head) {
            out += "</thead>\n<tbody>\n";
            in_head = false;
          }
          break;
        }
        case ReportLine::Kind::kItem:
        case ReportLine::Kind::kSubtotal:
        case ReportLine::Kind::kTotal: {
          open_table();
          const char* kind = line.kind == ReportLine::Kind::kItem       ? "item"
                             : line.kind == ReportLine::Kind::kSubtotal ? "subtotal"
                                                                        : "total";
          out += "<tr class=\"" + std::string(kind) + "\">";
          if (line.kind == ReportLine::Kind::kItem) {
            for (size_t c = 0; c < n; ++c) {
              if (c > 0) out += "<td class=\"gap\"></td>";
              out += "<td" + std::string(cell_class(c)) + ">" + Escaped(line.cells[c]) + "</td>";
            }
          } else {
            // The label over the columns before the first amount, the sums in theirs.
            size_t first_amount = n;
            for (size_t c = 0; c < n; ++c) {
              if (table.columns[c].amount) {
                first_amount = c;
                break;
              }
            }
            const bool label_only = line.cells.size() == 1;
            const size_t span = label_only          ? 2 * n - 1
                                : first_amount == 0 ? 0
                                                    : 2 * first_amount - 1;
            if (span > 0) {
              out += "<td colspan=\"" + std::to_string(span) + "\">" + Escaped(line.cells[0]) +
                     "</td>";
            }
            if (!label_only) {
              for (size_t c = first_amount; c < n; ++c) {
                if (c > 0) out += "<td class=\"gap\"></td>";
                out +=
                    "<td" + std::string(cell_class(c)) + ">" + Escaped(line.cells[c + 1]) + "</td>";
              }
            }
          }
          out += "</tr>\n";
          break;
        }
      }
    }
    if (in_table) out += "</tbody>\n</table>\n";
    out += "</section>\n";
  }
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace thb
