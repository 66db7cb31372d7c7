/*
 * Checks how a donor pledge record becomes text: the export block with values starting in column
 * 22, the appending of that block to DONOR.TXT, and the printout with its heading and print date.
 * Expected strings are spelled out in full, CRLF endings included, so any change of spacing or
 * order fails here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "support/scratch_files.h"
#include "util/donor_fixtures.h"
#include "util/record_export.h"
#include "util/record_printout.h"

namespace alms {
namespace {

namespace fs = std::filesystem;

// This is the exact block for test::cardPledge(): a row of asterisks, then 13 labels padded on the
// left to 19 characters plus ': '. The city keeps two spaces after its comma here, while the
// printout below shows one.
const std::string kCardExport =
    "********************************************\r\n"
    "               Date: 12-11-1994\r\n"
    "               Name: MARY ROE\r\n"
    "             Street: 2 ELM ST, APT 3\r\n"
    "         City/State: KEENE,  NH 03431\r\n"
    "        Telephone #: 603-555-0199\r\n"
    "          Card Type: Visa Card\r\n"
    "             Card #: 4111-1111-1111-1111\r\n"
    "           Exp Date: 12/96\r\n"
    "Name on Credit Card: MARY ROE\r\n"
    "     Pledged Amount: $50.00\r\n"
    "       BBS Exp Date: 12/95\r\n"
    "    Received Amount: $20.00\r\n"
    "               Memo: PAID IN PART\r\n";

TEST(RecordExport, BlockLabelsLineUpAtColumn22) {
  EXPECT_EQ(exportBlock(test::cardPledge()), kCardExport);
  const std::string check = exportBlock(test::checkPledge());
  // A check pledge has no card, so its type reads Cash and its number is empty, leaving only the
  // label, colon and trailing space.
  EXPECT_NE(check.find("          Card Type: Cash\r\n"), std::string::npos);
  EXPECT_NE(check.find("             Card #: \r\n"), std::string::npos);
}

TEST(RecordExport, EachExportAppendsABlockToAPrivateFile) {
  test::ScratchDir dir(test::ScratchDir::Enter::yes);
  const Environment env;
  appendExportBlock(test::cardPledge(), env);
  appendExportBlock(test::cardPledge(), env);
  // Two calls yield two blocks back to back, so the file is appended to, not rewritten.
  EXPECT_EQ(dir.read("DONOR.TXT"), kCardExport + kCardExport);
  // Masking with perms::all keeps only the mode bits, and the file must be readable and writable
  // by its owner alone.
  EXPECT_EQ(fs::status(dir / "DONOR.TXT").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST(RecordExport, AnExistingFileIsFoundWhateverItsCase) {
  test::ScratchDir dir(test::ScratchDir::Enter::yes);
  dir.write("donor.txt", "kept\r\n");
  appendExportBlock(test::checkPledge(), Environment());
  // The lowercase file gets the block after its old content, and no uppercase twin is made, which
  // matters on case-sensitive file systems.
  EXPECT_EQ(dir.read("donor.txt"), "kept\r\n" + exportBlock(test::checkPledge()));
  EXPECT_FALSE(fs::exists(dir / "DONOR.TXT"));
}

TEST(RecordPrintout, LinesUnderAShortHeading) {
  const std::string expected =
      "\r\n\r\n\r\n\r\n"
      "            Almsgate\r\n"
      "                      01-02-2027\r\n"
      "\r\n\r\n"
      "                 Date: 12-11-1994\r\n"
      "                 Name: MARY ROE\r\n"
      "               Street: 2 ELM ST, APT 3\r\n"
      "           City/State: KEENE, NH 03431\r\n"
      "          Telephone #: 603-555-0199\r\n"
      "\r\n"
      "            Card Type: Visa Card\r\n"
      "               Card #: 4111-1111-1111-1111\r\n"
      "        C.C. Exp Date: 12/96\r\n"
      "  Name on Credit Card: MARY ROE\r\n"
      "       Pledged Amount: $50.00\r\n"
      "         BBS Exp Date: 12/95\r\n"
      "      Received Amount: $20.00\r\n"
      "                 Memo: PAID IN PART\r\n"
      "\r\n\r\n";
  // The date under the heading comes from the LocalTime passed in, month first, so 2027-01-02
  // prints as 01-02-2027. Labels here end two columns further right than in the export.
  EXPECT_EQ(recordPrintout(test::cardPledge(), LocalTime{2027, 1, 2, 8, 0, 0}), expected);
}

}  // namespace
}  // namespace alms
