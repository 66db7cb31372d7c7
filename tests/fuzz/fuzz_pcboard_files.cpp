// Arbitrary bytes as the PCBoard files: PCBOARD.SYS, USERS.SYS, the users
// file and PCBOARD.DAT. Only the door's own failures may come out; the
// record writers run on what was read, in memory only.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "dropfile/drop_file_abort.h"
#include "dropfile/drop_files.h"
#include "dropfile/pcboard_sys.h"
#include "dropfile/users_file.h"
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/failure.h"

namespace {

using namespace alms;

const std::filesystem::path& node() {
  static const std::filesystem::path dir = [] {
    std::string name = (std::filesystem::temp_directory_path() / "almsfzXXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    return std::filesystem::path(name);
  }();
  return dir;
}

void put(const std::string& name, std::string_view bytes) {
  std::ofstream(node() / name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A PCBOARD.DAT whose line 29 names the users file in the node directory, so
// that the fuzzed bytes never lead the readers elsewhere.
std::string fixedPcboardDat() {
  std::string out;
  for (int n = 1; n <= 119; ++n) out += (n == 29 ? "C:\\USERS" : "x") + std::string("\r\n");
  return out;
}

template <typename Read>
void expectOnlyOurFailures(Read read) {
  try {
    read();
  } catch (const DropFileAbort&) {
  } catch (const Failure&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  if (in.size() < 3) return 0;
  // The first three bytes give the lengths of the first three files.
  std::size_t lengths[3] = {static_cast<unsigned char>(in[0]),
                            static_cast<unsigned char>(in[1]) * 2u,
                            static_cast<unsigned char>(in[2]) * 4u};
  in.remove_prefix(3);
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    parts[i] = in.substr(0, lengths[i]);
    in.remove_prefix(parts[i].size());
  }
  put("PCBOARD.SYS", parts[0]);
  put("USERS.SYS", parts[1]);
  put("USERS", parts[2]);
  put("FUZZED.DAT", in);
  put("PCBOARD.DAT", fixedPcboardDat());

  Environment env;
  env.set("ALMS_DRIVE_C", node().string());
  FakeClock clock;
  DropFileContext ctx{env, clock};

  CallerSession dat;
  dat.dropFileType = DropFileType::pcboardSys;
  dat.dropFilePath = "C:\\FUZZED.SYS";
  expectOnlyOurFailures([&] { readPcboardDat(dat, ctx); });

  CallerSession type1;
  type1.dropFilePath = "C:\\PCBOARD.SYS";
  expectOnlyOurFailures([&] {
    readPcboardSys(type1, ctx);
    (void)pcboard_sys::updated(type1);
    (void)users_file::updated(type1);
  });

  CallerSession type2;
  type2.dropFilePath = "C:\\USERS.SYS";
  expectOnlyOurFailures([&] {
    readUsersSys(type2, ctx);
    (void)pcboard_sys::updated(type2);
    (void)users_file::updated(type2);
  });
  return 0;
}
