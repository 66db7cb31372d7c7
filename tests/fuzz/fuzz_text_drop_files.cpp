// Arbitrary bytes as every text drop file: each reader runs on them, then
// its writer puts the session back. Only the door's own failures may come
// out; anything else (a table fault, a crash, undefined behaviour) is a find.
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
#include "platform/clock.h"
#include "platform/environment.h"
#include "platform/failure.h"

namespace {

using namespace alms;

const std::filesystem::path& drive() {
  static const std::filesystem::path dir = [] {
    std::string name = (std::filesystem::temp_directory_path() / "almsfztXXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) std::abort();
    return std::filesystem::path(name);
  }();
  return dir;
}

void put(const std::string& name, std::string_view bytes) {
  std::ofstream(drive() / name, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using Writer = void (*)(const CallerSession&, const DropFileContext&);

struct Format {
  const char* name;
  Writer writer;  // nullptr: never written back
};

constexpr Format kFormats[] = {
    {"DOOR.SYS", writeDoorSys},    {"CALLINFO.BBS", writeCallInfo},
    {"CHAIN.TXT", nullptr},        {"DORINFO2.DEF", writeDorInfo},
    {"SFDOORS.DAT", writeSfDoors}, {"USERINFO.DAT", writeUserInfo},
    {"GTUSER.BBS", nullptr},       {"TRIBBS.SYS", writeTriBbs},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  Environment env;
  env.set("ALMS_DRIVE_C", drive().string());
  const FakeClock clock;
  const DropFileContext ctx{env, clock};
  for (const Format& f : kFormats) {
    // USERINFO.DAT reads the DOOR.SYS beside it first: both get the bytes.
    put("DOOR.SYS", in);
    put(f.name, in);
    CallerSession s;
    s.dropFilePath = std::string("C:\\") + f.name;
    try {
      readDropFile(dropFileTypeFor(s.dropFilePath), s, ctx);
      s.localOnly = s.baudRate == "LOCAL";
      if (f.writer) f.writer(s, ctx);
    } catch (const DropFileAbort&) {
    } catch (const Failure&) {
    }
  }
  return 0;
}
