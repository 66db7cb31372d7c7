#include "door/dialogue.h"

#include <string>

#include "common/basic_text.h"
#include "donorfile/donor_codec.h"
#include "donorfile/donor_file.h"
#include "door/letter.h"
#include "frame/framework.h"
#include "frame/node_console.h"
#include "frame/session_wait_watch.h"
#include "frame/startup.h"
#include "platform/dos_path.h"
#include "platform/error_log.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace alms {

namespace {

// A question of the dialogue: the prompt, where it stands, and how its
// answer is taken.
struct Question {
  Prompt prompt;
  AnswerRules rules;
};

// Most answers end by themselves at their length, echo in white on white and
// are asked again after a minute.
constexpr Question question(std::string_view text, Position at, int maxLength, Colour prompt,
                            Colour echo = {15, 15}, int32_t timeLimit = 60) {
  return {{text, prompt, at},
          {.maxLength = maxLength, .timeLimit = timeLimit, .echo = echo, .autoEnter = true}};
}

namespace questions {
constexpr Question continueDonation =
    question("Do you wish to continue with your donation? (Y/n) ", {23, 17}, 1, {12, 15}, {12, 15});
constexpr Question firstName = question("  First Name:  ", {10, 19}, 25, {13, 15});
constexpr Question lastName = question("   Last Name:  ", {11, 19}, 25, {13, 15});
constexpr Question address = question("     Address:  ", {12, 19}, 25, {13, 15});
constexpr Question city = question("        City:  ", {13, 19}, 25, {13, 15});
constexpr Question state = question("       State:  ", {14, 19}, 3, {13, 15});
constexpr Question zip = question("         Zip:  ", {15, 19}, 10, {13, 15});
constexpr Question phone = question("     Phone #:  ", {16, 19}, 14, {13, 15});
constexpr Question correct =
    question("Is the above information correct? (Y/n) ", {23, 19}, 1, {14, 15});
constexpr Question useCard =
    question("Would you like to use a credit card? (Y/n) ", {13, 19}, 1, {13, 15});
constexpr Question selectCard =
    question("Select Desired Credit Card : ", {15, 14}, 14, {13, 15}, {15, 15}, 180);
constexpr Question cardContinue = question("Press <ENTER> to continue: ", {23, 27}, 1, {14, 15});
constexpr Question cardHolder = question("           Name:  ", {11, 19}, 25, {13, 0}, {15, 0});
constexpr Question cardNumber = question("    Card Number:  ", {15, 19}, 25, {13, 0}, {15, 0});
constexpr Question cardExpiry = question("Expiration Date:  ", {19, 19}, 5, {13, 15});
constexpr Question pageContinue = question("Press <ENTER> to continue:", {23, 27}, 1, {14, 15});
// Row 26 as the page passes it; output clamps it to 23. Ends only on Enter.
constexpr Question amount{{"Enter the amount you wish to donate: ", {12, 15}, {26, 21}},
                          {.maxLength = 3, .timeLimit = 60, .echo = {15, 15}}};
}  // namespace questions

// The double frame of every page, filled with blanks.
constexpr BoxStyle kFormBox{.frame = 2, .border = {14, 0}, .fill = Colour{15, 0}};

// The details page: each prompt and the field its answer fills.
struct DetailField {
  const Question* question;
  std::string DonorRecord::*field;
};
const DetailField kDetailFields[] = {
    {&questions::firstName, &DonorRecord::firstName},
    {&questions::lastName, &DonorRecord::lastName},
    {&questions::address, &DonorRecord::address},
    {&questions::city, &DonorRecord::city},
    {&questions::state, &DonorRecord::state},
    {&questions::zip, &DonorRecord::zip},
    {&questions::phone, &DonorRecord::phone},
};

// The card menu lines, in the order they are written.
struct CardLine {
  bool DoorOptions::*option;
  const char* name;
  int row, nameCol;
  const char* key;
};
const CardLine kCardLines[] = {
    {&DoorOptions::acceptVisa, "            Visa  ", 10, 24, "= V  "},
    {&DoorOptions::acceptMasterCard, "       MasterCard  ", 11, 23, "= M  "},
    {&DoorOptions::acceptAmex, " American Express  ", 13, 23, "= A  "},
    {&DoorOptions::acceptDiscover, "     DiscoverCard  ", 12, 23, "= D  "},
};

// The card selections that name a card.
struct CardChoice {
  const char* key;
  const char* cardName;
};
const CardChoice kCardChoices[] = {
    {"V", "Visa"}, {"M", "MasterCard"}, {"A", "American Express"}, {"D", "Discover Card"}};

// Location code of a letter that could not be printed, in the error log.
constexpr int kLetterLocation = 32;
// How long a pledge still waits for the donor file's lock after the caller
// hung up or the door was told to stop: another node's append takes far less.
constexpr int64_t kLockGraceMs = 3000;

class DonationDialogue {
 public:
  explicit DonationDialogue(DoorFramework& fw) : fw_(fw), out_(fw.output), in_(fw.input) {}

  [[noreturn]] void run() {
    CallerSession& s = fw_.session;
    SessionState& live = fw_.live;
    live.productName = "Almsgate";
    live.productVersion = " v2.0";
    live.programId = "Almsg20";
    live.keyboardTimeout = 180;
    startSession(fw_);
    publishNodeConsole(fw_);
    out_.clearScreen(0);
    options_ = readDoorOptions(fw_.configFile);
    fw_.configFile.reset();
    donorFile_.openForAppend(resolveDosPath("donor.dat", fw_.env));
    s.colourMode = true;
    out_.clearScreen(0);
    in_.detectAnsi();

    showTitleScreen();
    out_.clearScreen(0);
    fw_.display.sendAnsiFile("PRICEG.", Display::Then::pressEnter);
    if (ask(questions::continueDonation) != "N") {
      enterDonorDetails();
      if (options_.acceptCards && choosePayment()) {
        payByCard();
      } else {
        showCheckNotice();
      }
      enterAmount();
      // The pledge is complete: it is stored before the closing pages, so a
      // caller who hangs up on them loses nothing.
      if (isPledgeOfMoney(pledge_.amountPledged)) {
        appendDonorRecord();
        printLetters();
      }
      showAddressFile();
    }
    showClosingScreen();
    out_.clearScreen(0);
    fw_.ending.endSession(SessionEnd::Mode::goodbye);
  }

 private:
  // Writes a centred line with a line end at column 1 of the row.
  void lineText(std::string_view text, int fg, int row, int col = 1) {
    out_.putLine(text, {.fg = fg, .centre = true}, {row, col});
  }

  std::string ask(const Question& q) { return storedAnswer(in_.getAnswer(q.prompt, q.rules).text); }

  void drawFormScreen(int top, int bottom) {
    out_.clearScreen(0);
    lineText("Almsgate", 14, 2);
    lineText("Version 2.0", 15, 4);
    out_.drawBox({top, 7}, {bottom, 72}, kFormBox);
  }

  void showTitleScreen() {
    lineText("Almsgate", 14, 6);
    lineText("Version 2.0", 15, 8);
    lineText(std::string(41, '*'), 12, 13);
    in_.pressEnter();
  }

  void enterDonorDetails() {
    do {
      drawFormScreen(7, 19);
      for (const DetailField& f : kDetailFields) pledge_.*f.field = ask(*f.question);
    } while (ask(questions::correct) == "N");
  }

  // True when the caller takes the card menu.
  bool choosePayment() {
    drawFormScreen(11, 15);
    return ask(questions::useCard) != "N";
  }

  void payByCard() {
    do {
      chooseCard();
    } while (!enterCardDetails());
  }

  void chooseCard() {
    drawFormScreen(7, 19);
    for (const CardLine& c : kCardLines) {
      if (!(options_.*c.option)) continue;
      out_.putLine(c.name, {.fg = 11}, {c.row, c.nameCol});
      out_.putLine(c.key, {.fg = 15}, {c.row, 41});
    }
    pledge_.cardType = ask(questions::selectCard);
    for (const CardChoice& choice : kCardChoices) {
      if (pledge_.cardType != choice.key) continue;
      cardName_ = choice.cardName;
      lineText(std::string("You selected ") + choice.cardName + "!", 11, 17, 20);
    }
    ask(questions::cardContinue);
  }

  // True when the caller confirms the card details.
  bool enterCardDetails() {
    drawFormScreen(7, 21);
    lineText("Enter your name exactly as it appears on your credit card! ", 11, 9);
    pledge_.cardHolder = ask(questions::cardHolder);
    lineText("Enter your credit card number! (Exm: 1243-1243-1231-6986)", 11, 13);
    pledge_.cardNumber = ask(questions::cardNumber);
    lineText("Enter your credit card expiration date: (Exm: 12/94)", 11, 17);
    pledge_.cardExpiry = ask(questions::cardExpiry);
    return ask(questions::correct) != "N";
  }

  void showCheckNotice() {
    drawFormScreen(11, 15);
    lineText("We will gladly accept your personal check! ", 13, 13);
    ask(questions::pageContinue);
  }

  void enterAmount() {
    for (;;) {
      pledge_.amountPledged = "0";
      out_.clearScreen(0);
      fw_.display.sendAnsiFile("PRICEG.", Display::Then::pressEnter);
      pledge_.amountPledged = ask(questions::amount);
      if (isValidAmount(pledge_.amountPledged)) return;
      showBadAmount();
    }
  }

  void showBadAmount() {
    out_.clearScreen(0);
    out_.drawBox({9, 7}, {13, 72}, kFormBox);
    lineText("Enter digits 0 thru 9 only - No $ signs or decimals! ", 13, 11);
    in_.pressEnter();
  }

  void showAddressFile() {
    fw_.display.showTextFile("AddressG.", Display::Then::nothing, Display::Layout::clearedScreen);
    ask(questions::pageContinue);
  }

  void showClosingScreen() {
    out_.clearScreen(0);
    lineText("Almsgate", 14, 2);
    lineText("Version 2.0", 15, 4);
    ask(questions::pageContinue);
    out_.clearScreen(0);
  }

  void appendDonorRecord() {
    const LocalTime now = fw_.clock.now();
    pledge_.mark = kRecordMark;
    pledge_.bbsExpiry = "00/00";
    pledge_.amountReceived = "0";
    pledge_.memo = "?";
    pledge_.time = timeText(now);
    pledge_.date = dateText(now);
    SessionWaitWatch lockWatch = fw_.waitWatch(kLockGraceMs);
    try {
      donorFile_.append(pledge_, &lockWatch);
    } catch (...) {
      // The session ends without the record: the sysop can enter it by hand.
      appendLogLine(fw_.env, unstoredPledgeLine(pledge_, fw_.clock.now()));
      throw;
    }
    donorFile_.close();
    out_.clearScreen(0);
  }

  // The pledge is recorded already: a letter that cannot be printed is
  // logged and the caller still goes back to the BBS the normal way.
  void printLetters() {
    if (options_.letterCopies == 0) return;
    const int copies = options_.letterCopies == 2 ? 2 : 1;
    SessionWaitWatch printerWatch = fw_.waitWatch(0);
    try {
      for (int copy = 0; copy < copies; ++copy) {
        printThankYouLetter(pledge_, cardName_, fw_.session.bbsName, options_.printerPortName,
                            fw_.clock, fw_.env, &printerWatch);
      }
    } catch (const Failure& f) {
      appendErrorLog(fw_.env, fw_.clock, f.errorNumber(), kLetterLocation);
    }
  }

  DoorFramework& fw_;
  Output& out_;
  Input& in_;
  DoorOptions options_;
  DonorRecord pledge_;
  std::string cardName_;
  DonorFile donorFile_;
};

}  // namespace

bool isValidAmount(std::string_view amount) {
  if (amount.empty() || amount.size() > 3) return false;
  for (unsigned char c : amount) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool isPledgeOfMoney(std::string_view amount) {
  return amount.find_first_not_of('0') != std::string_view::npos;
}

std::string unstoredPledgeLine(const DonorRecord& pledge, const LocalTime& when) {
  return "Lintel: PLEDGE NOT STORED: " + pledge.firstName + " " + pledge.lastName + " $" +
         pledge.amountPledged + ".00 ON " + dateText(when) + " AT " + timeText(when) + "\r\n";
}

std::string storedAnswer(std::string_view typed) { return storableAnswer(upperAscii(typed)); }

void runDonationDoor(DoorFramework& fw) { DonationDialogue(fw).run(); }

}  // namespace alms
