/*
 * Checks the record codec's fixed-width field helpers: compile-time bounds via fieldFits,
 * little-endian number reads and writes per encoding, range checks on write, blank-padded text
 * fields, access past a short record, 16-bit wrapping and NUL-to-blank conversion. Each number
 * case is read with getNumber and then written back with putNumber, so decoding and encoding must
 * agree byte for byte. The overflow cases also show that a failing putNumber reports the location
 * argument it was given and leaves the record as it was.
 */
#include "dropfile/record_codec.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/failure.h"

namespace alms {
namespace {

// Being checked in static_assert, fieldFits must be constexpr; a field fits when offset plus width
// stays within the record and the width agrees with the encoding.
static_assert(fieldFits({0, 2, Encoding::int16}, 2));
static_assert(!fieldFits({1, 2, Encoding::int16}, 2));  // runs past the end
static_assert(!fieldFits({0, 3, Encoding::int16}, 8));  // width disagrees with encoding
// A zero-width text field is rejected even though it lies inside an 8-byte record.
static_assert(!fieldFits({0, 0, Encoding::text}, 8));

struct NumberCase {
  const char* name;
  std::string bytes;
  Encoding encoding;
  int32_t value;
};

TEST(RecordCodec, ReadsLittleEndianNumbersByEncoding) {
  const NumberCase cases[] = {
      {"byte is unsigned", "\xFF", Encoding::byte, 255},
      {"int16 is signed", "\xFF\xFF", Encoding::int16, -1},
      {"int16 low byte first", std::string("\x02\x01"), Encoding::int16, 0x0102},
      {"uint16 past 32767", "\xFA\x84", Encoding::uint16, 34042},
      {"int32 minimum", std::string("\0\0\0\x80", 4), Encoding::int32, INT32_MIN},
      {"int32 positive", std::string("\x78\x56\x34\x12"), Encoding::int32, 0x12345678},
  };
  for (const auto& c : cases) {
    // The field starts at 0 and spans the whole string, so its width is the encoding's byte count,
    // e.g. 4 for int32.
    RecordField f{0, c.bytes.size(), c.encoding};
    EXPECT_EQ(getNumber(c.bytes, f), c.value) << c.name;
    // Writing into a NUL-filled buffer makes any byte putNumber fails to set show up as a
    // mismatch.
    std::string written(c.bytes.size(), '\0');
    putNumber(written, f, c.value);
    EXPECT_EQ(written, c.bytes) << c.name << " (written back)";
  }
}

struct RangeCase {
  Encoding encoding;
  int64_t value;
  bool fits;
};

TEST(RecordCodec, ValueOutsideTheEncodingIsOverflowAndLeavesTheRecord) {
  const RangeCase cases[] = {
      {Encoding::byte, 255, true},        {Encoding::byte, 256, false},
      {Encoding::byte, -1, false},        {Encoding::int16, 32767, true},
      {Encoding::int16, 32768, false},    {Encoding::int16, -32768, true},
      {Encoding::int16, -32769, false},   {Encoding::uint16, 65535, true},
      {Encoding::uint16, 65536, false},   {Encoding::uint16, -1, false},
      {Encoding::int32, INT32_MAX, true}, {Encoding::int32, int64_t{INT32_MAX} + 1, false},
  };
  for (const auto& c : cases) {
    // Offset 1 plus the widest encoding's 4 bytes ends at 5, inside the 6-byte record.
    const RecordField f{1, encodedWidth(c.encoding), c.encoding};
    std::string record(6, 'x');
    if (c.fits) {
      EXPECT_NO_THROW(putNumber(record, f, c.value)) << c.value;
      EXPECT_EQ(getNumber(record, f), c.value);
      continue;
    }
    try {
      // The fourth argument is the location the Failure carries, expected back as 7.
      putNumber(record, f, c.value, 7);
      ADD_FAILURE() << c.value << " should not fit";
    } catch (const Failure& e) {
      EXPECT_EQ(e.errorNumber(), error::overflow);
      EXPECT_EQ(e.location(), 7);
    }
    // Reached only for values that do not fit: the record is still all 'x', so the range check
    // comes before any byte is written.
    EXPECT_EQ(record, "xxxxxx");
  }
}

TEST(RecordCodec, TextIsLeftAlignedBlankPaddedAndCut) {
  std::string record = "abcdefgh";
  // XY fills two of the four bytes and the other two become blanks; LONGER is then cut to LONG
  // without touching gh.
  putText(record, {2, 4, Encoding::text}, "XY");
  EXPECT_EQ(record, "abXY  gh");
  putText(record, {2, 4, Encoding::text}, "LONGER");
  EXPECT_EQ(record, "abLONGgh");
  EXPECT_EQ(getText(record, {2, 4, Encoding::text}), "LONG");
}

TEST(RecordCodec, FieldBeyondAShortRecordIsAFault) {
  std::string record(4, ' ');
  // Offset 2 plus width 4 needs 6 bytes but the record has 4, so these throw std::out_of_range;
  // for the int16 write, 3 plus 2 needs 5.
  EXPECT_THROW(getText(record, {2, 4, Encoding::text}), std::out_of_range);
  EXPECT_THROW(putText(record, {2, 4, Encoding::text}, "x"), std::out_of_range);
  EXPECT_THROW(putNumber(record, {3, 2, Encoding::int16}, 1), std::out_of_range);
}

TEST(RecordCodec, Low16WrapsCounters) {
  // low16 keeps the low 16 bits as a signed value: 65537 is 0x10001, giving 1; 0x18000 keeps
  // 0x8000, which is -32768; 0x1FFFE keeps 0xFFFE, which is -2.
  EXPECT_EQ(low16(65537), 1);
  EXPECT_EQ(low16(0x18000), -32768);
  EXPECT_EQ(low16(-1), -1);
  EXPECT_EQ(low16(0x1FFFE), -2);
}

TEST(RecordCodec, NulsBecomeBlanks) { EXPECT_EQ(nulsToBlanks(std::string("AB\0\0C", 5)), "AB  C"); }

}  // namespace
}  // namespace alms
