/*
 * Builds the financial report from donor records. amountCents turns each amount field into bounded
 * integer cents, and ReportTotals accumulates them with saturating adds. The screen and printed
 * forms format the same three columns of figures. printedReport walks the records itself: it adds
 * each one to the totals and asks a PageCounter before each line whether a new page with a
 * repeated header comes first. The screen pieces are returned as ScreenText lists for a caller to
 * draw.
 */
#include "util/financial_report.h"

#include <cmath>
#include <limits>

#include "common/basic_text.h"
#include "common/money_format.h"
#include "donorfile/donor_codec.h"

namespace alms {

namespace {

// Ten trillion dollars: beyond any pledge, and small enough that billions
// of such amounts still sum without leaving an int64_t.
constexpr double kAmountBoundCents = 1e15;
// Shorter names are padded to this width so the amount columns line up; a longer name pushes its
// columns right.
constexpr std::size_t kNameWidth = 23;
const std::string kCrLf = "\r\n";
// A form feed followed by CR LF, placed between pages and after the totals.
const std::string kFormFeed = "\f\r\n";

// Sums only saturate for file contents no real books hold; a wrapped sign
// would be a plainly wrong total.
int64_t addCents(int64_t a, int64_t b) {
  int64_t sum;
  // On overflow the result is clamped on the side of b's sign, since only a positive b can push a
  // sum past the maximum.
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}

int64_t subtractCents(int64_t a, int64_t b) {
  int64_t difference;
  if (__builtin_sub_overflow(a, b, &difference)) {
    // Only a negative b can push a difference past the maximum, so that case gives max and the
    // other gives min.
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return difference;
}

std::string amountColumns(int64_t pledged, int64_t received) {
  // Standing is pledged minus received; for example, 5000 and 2000 cents give 3000.
  return moneyFormatCents(pledged) + "   " + moneyFormatCents(received) + "   " +
         moneyFormatCents(subtractCents(pledged, received));
}

}  // namespace

int64_t amountCents(std::string_view text) {
  // The decimal value is scaled to cents before rounding; for example, "25.5" gives 2550.
  const double cents = readDecimal(text) * 100.0;
  // NaN fails both bound comparisons, so it has to be caught here before it could reach llround.
  if (std::isnan(cents)) return 0;
  // The bounds keep llround within int64_t; an infinite value lands on one of them too.
  if (cents >= kAmountBoundCents) return static_cast<int64_t>(kAmountBoundCents);
  if (cents <= -kAmountBoundCents) return -static_cast<int64_t>(kAmountBoundCents);
  return std::llround(cents);
}

int64_t ReportTotals::standing() const { return subtractCents(pledged, received); }

void ReportTotals::add(const DonorRecord& record) {
  // The received amount is read once because it goes both to the received total and to cash or
  // credit.
  const int64_t recordReceived = amountCents(record.amountReceived);
  pledged = addCents(pledged, amountCents(record.amountPledged));
  received = addCents(received, recordReceived);
  // A record of the neither kind still counts in received, but in neither cash nor credit.
  switch (paymentKind(record.cardNumber)) {
    case PaymentKind::cash:
      cash = addCents(cash, recordReceived);
      break;
    case PaymentKind::card:
      credit = addCents(credit, recordReceived);
      break;
    case PaymentKind::neither:
      break;
  }
}

bool PageCounter::breakBeforeNextLine() {
  // With pageLines 50, calls 1 to 49 return false and the 50th resets the count and returns true,
  // so the 50th record starts page 2.
  if (++linesOnPage_ < pageLines_) return false;
  linesOnPage_ = 0;
  return true;
}

std::string reportName(const DonorRecord& record) {
  std::string name = record.firstName + " " + record.lastName;
  // resize only ever pads; a 30-character name stays 30 characters.
  if (name.size() < kNameWidth) name.resize(kNameWidth, ' ');
  return name;
}

std::vector<ScreenText> screenReportHeader() {
  return {
      {0x0B, "                     Almsgate Utility"},
      {0x0B, ""},
      {0x0C, "                               Financial Report"},
      {0x0A, "   [Press Enter]"},
      {0x0E, "                                            Amount     Amount     Amount    "},
      {0x0E, "   Date            Name                    Pledged   Received   Standing    "},
      {0x0C, std::string(76, '-')},
  };
}

ScreenText screenReportLine(const DonorRecord& record) {
  return {0x07,
          "   " + record.date + "      " + reportName(record) +
              amountColumns(amountCents(record.amountPledged), amountCents(record.amountReceived))};
}

std::vector<ScreenText> screenReportTotals(const ReportTotals& totals) {
  constexpr uint8_t label = 0x0B, figure = 0x0F;
  // Label pieces without a line end let the figure that follows sit on the same line.
  return {
      {0x0C, std::string(37, ' ') + std::string(39, '-'), true},
      {figure, std::string(41, ' ') + dollarFormatCents(totals.pledged) + "  " +
                   dollarFormatCents(totals.received) + "  " +
                   dollarFormatCents(totals.standing())},
      {label, ""},
      {label, "                                 Cash Donations     ", false},
      {figure, dollarFormatCents(totals.cash)},
      {label, "                               Credit Donations     ", false},
      {figure, dollarFormatCents(totals.credit)},
      {label, "                                Total Donations     ", false},
      {figure, dollarFormatCents(totals.received)},
  };
}

std::string printedReportHeader() {
  return kCrLf + kCrLf + "                     Almsgate Utility" + kCrLf +
         "                               Financial Report" + kCrLf + kCrLf + kCrLf +
         "   Date          Name                     Amount     Amount     Amount    " + kCrLf +
         "                                         Pledged   Received   Standing    " + kCrLf +
         std::string(74, '_') + kCrLf + kCrLf;
}

std::string printedReportLine(const DonorRecord& record) {
  return "   " + record.date + "    " + reportName(record) +
         amountColumns(amountCents(record.amountPledged), amountCents(record.amountReceived)) +
         kCrLf;
}

std::string printedReportTotals(const ReportTotals& totals) {
  return std::string(38, ' ') + std::string(38, '_') + kCrLf + kCrLf + std::string(39, ' ') +
         dollarFormatCents(totals.pledged) + "  " + dollarFormatCents(totals.received) + "  " +
         dollarFormatCents(totals.standing()) + kCrLf + kCrLf + kCrLf +
         "                                 Cash Donations   " + dollarFormatCents(totals.cash) +
         kCrLf + kCrLf + "                               Credit Donations   " +
         dollarFormatCents(totals.credit) + kCrLf + kCrLf +
         "                                Total Donations   " + dollarFormatCents(totals.received) +
         kCrLf + kFormFeed;
}

std::string printedReport(const std::vector<DonorRecord>& records) {
  std::string out = printedReportHeader();
  // The reservation is an estimate of about 80 characters a line plus room for headers and totals.
  out.reserve(out.size() + records.size() * 80 + 1024);
  ReportTotals totals;
  PageCounter page(kPrintedPageLines);
  for (const DonorRecord& record : records) {
    totals.add(record);
    // The first page's header is already in out; each later header follows a form feed.
    if (page.breakBeforeNextLine()) out += kFormFeed + printedReportHeader();
    out += printedReportLine(record);
  }
  // The totals follow the last record line on the same page and end with a form feed.
  return out + printedReportTotals(totals);
}

}  // namespace alms
