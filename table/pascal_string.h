// PascalString<N>: the system's string[N], a length byte and N character bytes (code page 437),
// N + 1 bytes in all. All N bytes are kept, including those behind the used length, so that a
// table file read and written again comes out byte for byte the same. A length byte above N
// (a damaged or hostile file) is kept as it is; every use of the text clamps it to N.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace thb {

template <size_t N>
class PascalString {
  static_assert(N >= 1 && N <= 255, "a length byte counts at most 255 characters");

 public:
  static constexpr size_t kCapacity = N;
  static constexpr size_t kSize = 1 + N;  // length byte + N character bytes

  PascalString() = default;
  explicit PascalString(std::string_view text) { Assign(text); }

  // The length byte as stored, possibly above N.
  uint8_t length_byte() const { return bytes_[0]; }
  void set_length_byte(uint8_t length) { bytes_[0] = length; }
  // The used length, clamped to the capacity.
  size_t length() const { return std::min<size_t>(bytes_[0], N); }
  bool empty() const { return length() == 0; }
  bool overlong() const { return bytes_[0] > N; }

  // The used characters.
  std::string_view view() const {
    return std::string_view(reinterpret_cast<const char*>(bytes_.data() + 1), length());
  }
  std::string str() const { return std::string(view()); }

  // Character i (1-based, as the system counts), 1..N regardless of the used length.
  uint8_t at(size_t i) const { return bytes_[i]; }
  void set_at(size_t i, uint8_t c) { bytes_[i] = c; }
  // The N character bytes.
  uint8_t* chars() { return bytes_.data() + 1; }
  const uint8_t* chars() const { return bytes_.data() + 1; }

  // Sets the text (cut at N); the bytes behind the new length keep what they held.
  void Assign(std::string_view text) {
    size_t n = std::min(text.size(), N);
    std::copy_n(reinterpret_cast<const uint8_t*>(text.data()), n, bytes_.begin() + 1);
    bytes_[0] = static_cast<uint8_t>(n);
  }

  // The whole N + 1 bytes, as stored in the file.
  const std::array<uint8_t, kSize>& bytes() const { return bytes_; }
  void EncodeTo(uint8_t* out) const { std::copy(bytes_.begin(), bytes_.end(), out); }
  void DecodeFrom(const uint8_t* in) { std::copy_n(in, kSize, bytes_.begin()); }

  friend bool operator==(const PascalString&, const PascalString&) = default;

 private:
  std::array<uint8_t, kSize> bytes_{};
};

}  // namespace thb
