#pragma once
// The DOS version the programs ask for: Linux stands in for a DOS that is
// always recent enough.

namespace alms {

struct DosVersion {
  int major = 0, minor = 0;
};

constexpr DosVersion dosVersion() { return {6, 22}; }

}  // namespace alms
