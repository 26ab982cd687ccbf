#include "main/print/print_pictures.h"

#include <algorithm>
#include <cstddef>

#include "fields/pictures.h"

namespace thb {
namespace {

constexpr char kCell = '#';

}  // namespace

std::string FillRightToLeft(std::string_view picture, std::string_view text_in) {
  std::string text(text_in);
  // k counts the text's characters from 1, as the walk is told; 0 is before the front.
  size_t k = text.size();
  auto keep_on_the_text = [&] {
    if (k == 0) {
      text.insert(text.begin(), ' ');
      k = 1;
    }
  };
  keep_on_the_text();
  for (size_t p = picture.size(); p-- > 0;) {
    const bool blank = text[k - 1] == ' ';
    if (picture[p] == kCell || blank) {
      --k;
    } else {
      text.insert(k, 1, picture[p]);
    }
    keep_on_the_text();
  }
  if (text.size() > picture.size()) {
    const size_t excess = text.size() - picture.size();
    // A printed amount is never cut to other digits: one longer than the picture prints whole.
    if (text.find_first_not_of(' ') < excess) {
      return GroupedInFull(text_in, picture.find('.') != std::string_view::npos);
    }
    text.erase(0, excess);
  }
  return text;
}

std::string FillLeftToRight(std::string_view picture, std::string_view text_in) {
  std::string text(text_in);
  for (size_t j = 0; j < picture.size(); ++j) {
    if (picture[j] == kCell) continue;
    // Inserting past the end would throw, so short texts get separators appended: 12 in the date
    // picture gives 12//.
    text.insert(std::min(j, text.size()), 1, picture[j]);
  }
  return text;
}

std::string FormatPrintedTotal(int64_t hundredths) {
  std::string text = std::to_string(hundredths);
  if (text.size() < static_cast<size_t>(kPrintTotalWidth)) {
    text.insert(0, static_cast<size_t>(kPrintTotalWidth) - text.size(), ' ');
  }
  size_t k = text.size();  // 1-based index of the character the walk stands on
  for (size_t p = kPrintTotalPicture.size(); p-- > 0 && k > 0;) {
    if (kPrintTotalPicture[p] == kCell) {
      --k;
      continue;
    }
    const char c = text[k - 1];
    // The sign test makes -12345600 come out as -123,456.00, with no comma after the minus.
    if (c != ' ' && c != '-') text.insert(k, 1, kPrintTotalPicture[p]);
  }
  return text;
}

}  // namespace thb
