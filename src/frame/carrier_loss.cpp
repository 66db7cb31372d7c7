/*
 * Detects a lost caller and ends the session. lineLost checks the carrier only in non-local
 * sessions, and seen adds hang-up signals. endSession shows a notice on the sysop's screen, then
 * ends the session quietly.
 */
#include "frame/carrier_loss.h"

#include <string>

#include "frame/output.h"
#include "frame/session_end.h"
#include "platform/caller_line.h"

namespace alms {

bool CarrierLoss::lineLost() { return !session_.localOnly && serial_.carrierLost(); }

bool CarrierLoss::seen() { return lineLost() || hangupSeen(); }

void CarrierLoss::takeEvent() {
  if (serial_.takeCarrierEvent()) endSession();
}

void CarrierLoss::endSession() {
  // No second loss may start this again while the session ends.
  serial_.armCarrierEvent(false);
  if (session_.localDisplay) {
    output_.clearScreen(0);
    TextScreen& screen = local_.screen();
    const std::string lost = "Carrier lost ...";
    screen.putCells(10, 20, lost, 0x0C);
    // The second text starts right after the 16-character "Carrier lost ..." on row 10, at column
    // 36.
    screen.putCells(10, 20 + static_cast<int>(lost.size()), " Loading " + session_.bbsName, 0x0B);
    local_.refresh();
  }
  ending_.endSession(SessionEnd::Mode::quiet);
}

}  // namespace alms
