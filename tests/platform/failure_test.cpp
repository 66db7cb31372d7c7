/*
 * Checks errorNumberFromErrno, which maps a system errno to one of the door's error numbers, with
 * EINVAL and zero both giving 75, and Failure, which carries that number, a location and detail
 * text.
 */
#include "platform/failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace alms {
namespace {

TEST(ErrorNumberFromErrno, Table) {
  struct Case {
    int errnoValue;
    int number;
  };
  const Case cases[] = {
      {ENOENT, 53},  {ENOTDIR, 76}, {EACCES, 70},    {EPERM, 70},        {EROFS, 70}, {ENOSPC, 61},
      {EDQUOT, 61},  {EIO, 57},     {EEXIST, 58},    {ENAMETOOLONG, 64}, {EBADF, 52}, {EISDIR, 75},
      {ENXIO, 68},   {ENODEV, 68},  {ETIMEDOUT, 24}, {EBUSY, 68},        {EFBIG, 61}, {ELOOP, 76},
      {ETXTBSY, 70}, {EINVAL, 75},  {0, 75},
  };
  for (const Case& c : cases)
    EXPECT_EQ(errorNumberFromErrno(c.errnoValue), c.number) << c.errnoValue;
}

TEST(Failure, CarriesNumberLocationAndText) {
  Failure f(53, 30, "DOOR.SYS");
  EXPECT_EQ(f.errorNumber(), 53);
  EXPECT_EQ(f.location(), 30);
  EXPECT_EQ(f.detail(), "DOOR.SYS");
  EXPECT_NE(std::string(f.what()).find("53"), std::string::npos);
}

TEST(Failure, ThrowErrnoUsesCurrentErrno) {
  errno = ENOSPC;
  try {
    // ENOSPC was set just before, so the thrown number must be the disk-full one; the detail only
    // has to begin with the name given.
    throwErrno(12, "donor.dat");
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::diskFull);
    EXPECT_EQ(f.location(), 12);
    EXPECT_EQ(f.detail().rfind("donor.dat", 0), 0u);
  }
}

}  // namespace
}  // namespace alms
