#pragma once
// The door's command line, read once in main: the configuration file's path
// and the switches in the words after it.
#include <string>
#include <string_view>

namespace alms {

struct CommandLine {
  std::string configPath;      // the first word, as written; empty for a bare "LOCAL"
  bool local = false;          // "LOCAL": a local session, no drop file, no line
  bool callerOnStdio = false;  // "FD": the caller on standard input and output
  bool utf8 = false;           // "UTF8": the caller's terminal speaks UTF-8
  bool operator==(const CommandLine&) const = default;
};

// `line` is the words after the program name joined by blanks. Reading it
// never fails; the serial IRQ words of old command lines ("/n", "*",
// "%IRQ%") are accepted and mean nothing on Linux. The first word is the
// configuration file's path and is never searched: a path such as
// /usr/local/bbs/ALMSG.CFG or /home/fdavis/ALMSG.CFG holds no switch. The
// words after it are searched in any letter case; "UTF8" counts only as a
// word of its own.
CommandLine parseCommandLine(std::string_view line);

}  // namespace alms
