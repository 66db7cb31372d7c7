#pragma once
// Whole files read and written in one call, and a fresh directory per test,
// shared by every test program.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace alms::test {

// The file's bytes; "" when it cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file with the bytes; its folder must exist.
inline void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A new, empty directory, removed with everything in it afterwards. Made
// current for its lifetime when asked, for code that works in its current
// directory; the former one is current again afterwards.
class ScratchDir {
 public:
  enum class Enter { no, yes };

  explicit ScratchDir(Enter enter = Enter::no) {
    std::string pattern = (std::filesystem::temp_directory_path() / "alms-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (enter == Enter::yes) {
      old_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  ~ScratchDir() {
    std::error_code ignored;
    if (!old_.empty()) std::filesystem::current_path(old_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  // Writes the file under the directory, making the folders it names.
  void write(const std::string& name, std::string_view bytes) const {
    std::filesystem::create_directories(std::filesystem::path(*this / name).parent_path());
    writeFile(*this / name, bytes);
  }
  // Writes the lines, each ended by CR LF.
  void writeLines(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    write(name, text);
  }
  std::string read(const std::string& name) const { return readFile(*this / name); }

 private:
  std::string path_;
  std::filesystem::path old_;
};

}  // namespace alms::test
