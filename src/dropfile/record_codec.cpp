/*
 * Reads and writes fixed-offset fields in a byte record, either as blank-padded text or as
 * little-endian integers. Every access first checks that the field lies inside the record. Numbers
 * are range-checked against their encoding before any byte is written, so an overflow fails
 * without a partial write.
 */
#include "dropfile/record_codec.h"

#include <limits>
#include <stdexcept>

#include "platform/failure.h"

namespace alms {

namespace {

// Throws std::out_of_range, a caller fault, rather than a Failure, because a short record means
// the wrong buffer was passed.
void requireField(std::string_view record, const RecordField& f) {
  if (f.offset + f.width > record.size())
    throw std::out_of_range("record of " + std::to_string(record.size()) +
                            " bytes has no field at " + std::to_string(f.offset));
}

struct Range {
  int64_t low, high;
};

// Text has no numeric range; asking for one is a logic error.
Range rangeOf(Encoding e) {
  switch (e) {
    case Encoding::byte:
      return {0, 255};
    case Encoding::int16:
      return {std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
    case Encoding::uint16:
      return {0, 65535};
    case Encoding::int32:
      return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    case Encoding::text:
      break;
  }
  throw std::logic_error("text field used as a number");
}

}  // namespace

std::string getText(std::string_view record, const RecordField& f) {
  requireField(record, f);
  return std::string(record.substr(f.offset, f.width));
}

// With width 5, "AB" becomes "AB   " and "ABCDEFG" becomes "ABCDE".
void putText(std::string& record, const RecordField& f, std::string_view value) {
  requireField(record, f);
  std::string cell(value.substr(0, f.width));
  cell.resize(f.width, ' ');
  record.replace(f.offset, f.width, cell);
}

// The byte count comes from the encoding, not from f.width. Bytes are gathered from the last one
// down, so bytes 34 12 give 0x1234 = 4660. int16 is sign-extended, so FF FF gives -1, while byte
// and uint16 fall to the default and stay non-negative.
int32_t getNumber(std::string_view record, const RecordField& f) {
  requireField(record, f);
  uint32_t bits = 0;
  const std::size_t width = encodedWidth(f.encoding);
  if (width == 0) throw std::logic_error("text field read as a number");
  for (std::size_t i = width; i-- > 0;)
    bits = (bits << 8) | static_cast<unsigned char>(record[f.offset + i]);
  switch (f.encoding) {
    case Encoding::int16:
      return static_cast<int16_t>(bits);
    case Encoding::int32:
    default:
      return static_cast<int32_t>(bits);
  }
}

// The range check comes before the first write, so a failing value leaves the record untouched.
// Bytes go out lowest first, so -1 as int16 writes FF FF.
void putNumber(std::string& record, const RecordField& f, int64_t value, int location) {
  requireField(record, f);
  const Range r = rangeOf(f.encoding);
  if (value < r.low || value > r.high)
    throw Failure(error::overflow, location,
                  std::to_string(value) + " does not fit the field at " + std::to_string(f.offset));
  auto bits = static_cast<uint64_t>(value);
  for (std::size_t i = 0; i < encodedWidth(f.encoding); ++i, bits >>= 8)
    record[f.offset + i] = static_cast<char>(bits & 0xFF);
}

// 65537 gives 1, and 40000 gives -25536.
int16_t low16(int64_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

std::string nulsToBlanks(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\0') c = ' ';
  return out;
}

}  // namespace alms
