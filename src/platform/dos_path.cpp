#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/files.h"

namespace alms {

namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The entry of dir that equals name without regard to case: the exact name
// when it exists, else the first such entry in byte order, so the choice
// does not depend on the order the directory lists them in.
std::string matchInDirectory(const std::string& dir, const std::string& name) {
  std::string joined = dir.empty() ? name : (dir == "/" ? "/" + name : dir + "/" + name);
  if (exists(joined)) return name;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return {};
  std::string wanted = lowerAscii(name);
  std::vector<std::string> matches;
  while (dirent* e = readdir(d)) {
    std::string entry = e->d_name;
    if (lowerAscii(entry) == wanted) matches.push_back(entry);
  }
  closedir(d);
  if (matches.empty()) return {};
  return *std::min_element(matches.begin(), matches.end());
}

std::vector<std::string> splitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

bool allDots(const std::string& s) { return s.find_first_not_of('.') == std::string::npos; }

}  // namespace

std::string resolveDosPath(std::string_view dosName, const Environment& env) {
  if (dosName.empty()) return {};
  std::string path(dosName);
  std::replace(path.begin(), path.end(), '\\', '/');

  if (path.size() >= 2 && path[1] == ':' &&
      ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'))) {
    std::string root = env.get("ALMS_DRIVE_" + upperAscii(path.substr(0, 1)));
    path.erase(0, 2);
    if (!root.empty()) {
      // "C:NAME" has no directory on Linux to be relative to: take the root.
      if (root.back() != '/' && (path.empty() || path.front() != '/')) root += '/';
      if (root.back() == '/' && !path.empty() && path.front() == '/') root.pop_back();
      path = root + path;
    }
  }

  if (path.empty()) return ".";  // "C:" alone: the current directory

  std::vector<std::string> parts = splitComponents(path);
  std::string& last = parts.back();
  if (last.size() > 1 && last.back() == '.' && !allDots(last)) last.pop_back();

  // parts[0] is empty for an absolute path: the walk starts at "/".
  bool absolute = parts.front().empty();
  std::string dir = absolute ? "/" : "";
  std::string out = absolute ? "/" : "";
  bool found = true;
  for (std::size_t i = absolute ? 1 : 0; i < parts.size(); ++i) {
    std::string part = parts[i];
    if (found && !part.empty() && part != "." && part != "..") {
      std::string match = matchInDirectory(dir, part);
      if (match.empty()) {
        found = false;
      } else {
        part = match;
      }
    }
    if (i > (absolute ? 1u : 0u)) out += '/';
    out += part;
    if (found) dir = dir.empty() ? part : (dir == "/" ? "/" + part : dir + "/" + part);
  }
  return out;
}

}  // namespace alms
