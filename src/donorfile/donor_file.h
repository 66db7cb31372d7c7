#pragma once
// The door's side of the donor file: opened for appending when the door
// starts, one record written when a pledge is complete, then closed.
#include <string>

#include "donorfile/donor_record.h"
#include "platform/files.h"

namespace alms {

class DonorFile {
 public:
  // Location codes for the error report: the open at start-up, the write of the pledge.
  static constexpr int kOpenLocation = 5;
  static constexpr int kWriteLocation = 31;

  // Opens the resolved path for appending, creating it with mode 0600 (it
  // holds card numbers). Failures throw Failure with the errno's number.
  void openForAppend(const std::string& path);
  // All 18 lines in one write under an exclusive lock, flushed to disk, so a
  // second node appending at the same moment cannot interleave its lines; a
  // write that fails is cut back, so the file keeps whole records only. The
  // lock is waited for through the watch when one is given.
  void append(const DonorRecord& record, WaitWatch* lockWatch = nullptr);
  void close();
  bool isOpen() const { return file_.isOpen(); }

 private:
  AppendFile file_;
};

}  // namespace alms
