/*
 * Wraps AppendFile for the door: records are encoded by donorRecordBytes and passed to
 * appendLocked, with location codes for open and write.
 */
#include "donorfile/donor_file.h"

#include "donorfile/donor_codec.h"

namespace alms {

void DonorFile::openForAppend(const std::string& path) { file_.open(path, 0600, kOpenLocation); }

void DonorFile::append(const DonorRecord& record, WaitWatch* lockWatch) {
  file_.appendLocked(donorRecordBytes(record), kWriteLocation, lockWatch);
}

void DonorFile::close() { file_.close(); }

}  // namespace alms
