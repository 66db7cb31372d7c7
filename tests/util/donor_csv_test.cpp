/*
 * Checks the donor export. donorCsv turns records into CR LF lines under a fixed header, and
 * csvField quotes and escapes each text value. writeDonorCsv puts that same text in a file that
 * only its owner may read and write. A field with a comma or a quote is wrapped in quotes, with
 * inner quotes doubled. Text starting with =, @, + or - gets a leading apostrophe inside quotes.
 * Amounts come out as numbers with two decimals.
 */
#include "util/donor_csv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_files.h"
#include "util/donor_fixtures.h"

namespace alms {
namespace {

namespace fs = std::filesystem;

// Every export starts with this line, so each expected output below is built on it. The record
// mark has no column here.
const std::string kHeader =
    "time,date,firstName,lastName,address,city,state,zip,phone,cardType,cardExpiry,"
    "cardNumber,amountPledged,bbsExpiry,amountReceived,memo,cardHolder\r\n";

TEST(DonorCsv, ARecordWithACommaAndAQuote) {
  DonorRecord r = test::cardPledge();
  // The memo holds both a quote and a comma, so its field is quoted with each inner quote doubled.
  // The address is quoted for its comma alone, and the amounts 50 and 20 come out as 50.00 and
  // 20.00.
  r.memo = "SAID \"THANKS\", PAID";
  EXPECT_EQ(donorCsv({r}),
            kHeader +
                "10:00:00,12-11-1994,MARY,ROE,\"2 ELM ST, APT 3\",KEENE,NH,03431,603-555-0199,V,"
                "12/96,4111-1111-1111-1111,50.00,12/95,20.00,\"SAID \"\"THANKS\"\", PAID\","
                "MARY ROE\r\n");
}

TEST(DonorCsv, FieldsTable) {
  struct Case {
    const char* text;
    const char* field;
  };
  const Case cases[] = {
      {"", ""},
      {"PLAIN", "PLAIN"},
      {"A,B", "\"A,B\""},
      {"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
      {"=1+2", "\"'=1+2\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"+1 603", "\"'+1 603\""},
      {"-", "\"'-\""},
      {"CAF\x82", "CAF\xC3\xA9"},  // CP437 e-acute to UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(csvField(c.text), c.field) << c.text;
}

TEST(DonorCsv, AmountsAreNumbers) {
  struct Case {
    const char* text;
    const char* number;
  };
  // Each amount is read as the number its text begins with. So 1,000 stops at the comma and gives
  // 1.00, while empty or non-numeric text gives 0.00.
  const Case cases[] = {{"25", "25.00"},   {"", "0.00"},    {"1,000", "1.00"},
                        {"12.5", "12.50"}, {"-3", "-3.00"}, {"ABC", "0.00"}};
  for (const Case& c : cases) {
    DonorRecord r = test::checkPledge();
    r.amountPledged = c.text;
    const std::string csv = donorCsv({r});
    // The check pledge has an empty card type, expiry and number, so the pledged amount follows
    // three commas. Its bbsExpiry of 00/00 follows it, which pins the match to that column.
    EXPECT_NE(csv.find(std::string(",,,") + c.number + ",00/00,"), std::string::npos) << c.text;
  }
}

TEST(DonorCsv, NoRecordsGiveTheHeaderAlone) { EXPECT_EQ(donorCsv({}), kHeader); }

TEST(DonorCsv, TheFileIsForTheSysopAlone) {
  test::ScratchDir dir;
  // The old contents are there first, so the test shows the write replaces the file rather than
  // adding to it.
  test::writeFile(dir / "books.csv", "old contents");
  writeDonorCsv(dir / "books.csv", {test::checkPledge(), test::cardPledge()});
  EXPECT_EQ(test::readFile(dir / "books.csv"), donorCsv({test::checkPledge(), test::cardPledge()}));
  // Only the owner bits may remain; any group or other permission fails the test.
  EXPECT_EQ(fs::status(dir / "books.csv").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace alms
