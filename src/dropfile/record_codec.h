#pragma once
// Fixed-field little-endian records (the PCBoard files): one row per field,
// {offset, width, encoding}, so reading and writing use the same row.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace alms {

enum class Encoding : uint8_t {
  text,    // fixed width, blank-padded
  byte,    // unsigned 8-bit
  int16,   // signed 16-bit
  uint16,  // unsigned 16-bit (day numbers run past 32767)
  int32,   // signed 32-bit
};

struct RecordField {
  std::size_t offset;
  std::size_t width;
  Encoding encoding;
  bool operator==(const RecordField&) const = default;
};

constexpr std::size_t encodedWidth(Encoding e) {
  switch (e) {
    case Encoding::byte:
      return 1;
    case Encoding::int16:
    case Encoding::uint16:
      return 2;
    case Encoding::int32:
      return 4;
    case Encoding::text:
      break;
  }
  return 0;
}

// A row lies inside the record and a number's width is its encoding's.
constexpr bool fieldFits(const RecordField& f, std::size_t recordSize) {
  if (f.width == 0 || f.offset + f.width > recordSize) return false;
  return f.encoding == Encoding::text || f.width == encodedWidth(f.encoding);
}

template <std::size_t N>
constexpr bool fieldsFit(const std::array<RecordField, N>& fields, std::size_t recordSize) {
  for (const RecordField& f : fields)
    if (!fieldFits(f, recordSize)) return false;
  return true;
}

// The field's bytes as they stand (no trimming). The record must hold the
// field; a shorter one is a fault of the caller (std::out_of_range).
std::string getText(std::string_view record, const RecordField& f);
// Left-aligned, padded with blanks and cut to the field's width.
void putText(std::string& record, const RecordField& f, std::string_view value);

// The number by the field's encoding (byte and uint16 unsigned).
int32_t getNumber(std::string_view record, const RecordField& f);
// A value outside the encoding's range throws Failure(6 overflow) at the
// location and leaves the record unchanged.
void putNumber(std::string& record, const RecordField& f, int64_t value, int location = 0);

// The low 16 bits as a signed value: counters that the files hold in 16 bits
// wrap there by design.
int16_t low16(int64_t value);

// NUL bytes to blanks: some BBSs pad with NULs where others pad with blanks.
std::string nulsToBlanks(std::string_view text);

}  // namespace alms
