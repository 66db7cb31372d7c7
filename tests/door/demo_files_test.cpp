// The bundled demo directory is run by the demo script and the whole-program
// tests; these checks keep its files in the forms the door reads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/item_reader.h"

namespace alms {
namespace {

namespace fs = std::filesystem;

// Reads a demo file as raw bytes from the demo directory two levels above this source file's
// directory. A file that will not open fails the test and yields an empty string.
std::string demoFile(const std::string& name) {
  const fs::path path = fs::path(__FILE__).parent_path() / ".." / ".." / "demo" / name;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines of a CR LF file; fails the test on a lone CR or LF.
std::vector<std::string> crlfLines(const std::string& name) {
  const std::string bytes = demoFile(name);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Each CR LF ends one line, and start ends just past the last one. So start equal to the size
  // means the file ends with CR LF.
  for (std::size_t at; (at = bytes.find("\r\n", start)) != std::string::npos; start = at + 2) {
    lines.push_back(bytes.substr(start, at - start));
  }
  EXPECT_EQ(start, bytes.size()) << name << ": last line without CR LF";
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << name << ": lone CR or LF";
  }
  return lines;
}

TEST(DemoFiles, ConfigurationLinesAndItems) {
  const std::vector<std::string> lines = crlfLines("ALMSG.CFG");
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "DOOR.SYS");
  EXPECT_EQ(lines[1], "Harbor Light BBS");
  EXPECT_EQ(lines[2], "Dana");
  EXPECT_EQ(lines[3], "Reyes");
  ItemReader in(demoFile("ALMSG.CFG"));
  // The first four lines are whole lines and the rest are items. The address with a comma must
  // therefore be quoted in the file to come back as one item, and nothing may follow the ten
  // items.
  for (int i = 0; i < 4; ++i) in.readLine();
  const std::vector<std::string> items = {
      "0", "Y", "Y", "Y", "Y", "Y", "1", "LPT1", "12 Quay Street", "Portsmouth, NH 03801"};
  for (const std::string& item : items) EXPECT_EQ(in.readItem(), item);
  EXPECT_TRUE(in.atEnd());
}

TEST(DemoFiles, PriceListIsSafeRawAnsi) {
  const std::string bytes = demoFile("PRICEG");
  // The price list stays under 3072 bytes and ends by resetting colours. It fits in 23 lines of
  // fewer than 80 visible columns.
  EXPECT_LT(bytes.size(), 3072u);
  EXPECT_TRUE(bytes.ends_with("\x1b[0m\r\n"));
  const std::vector<std::string> lines = crlfLines("PRICEG");
  EXPECT_LE(lines.size(), 23u);
  for (const std::string& line : lines) {
    // Visible width: bytes outside ESC[...m sequences; only colour sequences are used.
    std::size_t width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '\x1b') {
        ++width;
        continue;
      }
      // A sequence runs from ESC over '[', digits and ';'. The byte after it must be 'm', a colour
      // change, and the whole sequence adds no width.
      const std::size_t end = line.find_first_not_of("[0123456789;", i + 1);
      ASSERT_NE(end, std::string::npos);
      EXPECT_EQ(line[end], 'm') << "non-colour sequence in: " << line;
      i = end;
    }
    EXPECT_LT(width, 80u) << line;
  }
}

TEST(DemoFiles, TextPagesAndLetterBodies) {
  // The address page stays within 20 lines, and it and both letter bodies keep every line under 75
  // bytes.
  EXPECT_LE(crlfLines("AddressG").size(), 20u);
  for (const char* name : {"ALMSG.LET", "CREDIT.LET", "AddressG"}) {
    for (const std::string& line : crlfLines(name)) EXPECT_LT(line.size(), 75u) << name;
  }
}

TEST(DemoFiles, DoorSysIsARemoteCallerOnCom1) {
  // DOOR.SYS must have exactly 52 lines. The checks fix the port "COM1:", the caller's name at
  // index 9, and the demo's values at indices 14, 18 and 19.
  const std::vector<std::string> lines = crlfLines("DOOR.SYS");
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[0], "COM1:");
  EXPECT_EQ(lines[9], "JOHN CALLER");
  EXPECT_EQ(lines[14], "20");
  EXPECT_EQ(lines[18], "60");
  EXPECT_EQ(lines[19], "GR");
}

}  // namespace
}  // namespace alms
