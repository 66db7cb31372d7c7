/*
 * Answers a first word of --help or -h with the usage text and --version or -V with the version
 * line; any other first word, or none, yields nothing and the door goes on. The version line joins
 * ALMS_VERSION into the literal at compile time, and the usage text is one raw string returned as
 * it stands, for main to print to standard output.
 */
#include "door/usage.h"

#include <string_view>

namespace alms {

std::optional<std::string> informationRequested(int argc, const char* const* argv) {
  // With no arguments there is no first word to test, so the door runs.
  if (argc < 2) return std::nullopt;
  const std::string_view first = argv[1];
  // Only the first word is tested: a --help after another word is not answered here.
  if (first == "--help" || first == "-h") return usageText();
  if (first == "--version" || first == "-V") return versionText();
  // Any other first word falls through to the door run; main checks --watch before calling this.
  return std::nullopt;
}

// Adjacent literals join into one string, so ALMS_VERSION has to be defined as a string literal
// when this file is built.
std::string versionText() { return "almsdoor (Almsgate) " ALMS_VERSION "\n"; }

// The raw string starts right at "Usage:" and ends in a newline, so main's fputs prints it with
// nothing added.
std::string usageText() {
  return R"(Usage: almsdoor <configuration file> [LOCAL] [FD] [UTF8] [/<irq>] [*] [%IRQ%]
       almsdoor LOCAL
       almsdoor --watch [node]
       almsdoor --help | --version

The donation door a BBS starts for one caller. It reads the BBS's drop file,
walks the caller through a pledge, appends it to donor.dat, prints the
thank-you letters and writes the drop file back. It always exits with code 0.

The first word is the configuration file (ALMSG.CFG): line 1 the drop file's
path, line 2 the BBS name, lines 3 and 4 the sysop's first and last name,
then the door's items. The words after it, in any letter case:
  LOCAL     a local session for the sysop: no drop file, no caller line
  FD        the caller is on standard input and output (a BBS's pty or socket)
  UTF8      the caller's terminal speaks UTF-8: output is sent as UTF-8 and
            typing read as UTF-8 (the local screen and files stay CP437)
  /n, *, %IRQ%   the COM port's IRQ of old command lines: accepted, ignored
Without FD the caller is on the COM port the drop file names, or on the
descriptor a DOOR32.SYS names (comm type 2: a telnet socket; 1: a serial line).

--watch [node] attaches this terminal to a running node's sysop console:
its screen live, the sysop's keys sent to it (F5 excepted), Ctrl-] detaches
and leaves the session running. Without a node it lists the running nodes.

Drop files: PCBOARD.SYS, USERS.SYS, DOOR.SYS, CALLINFO.BBS, CHAIN.TXT,
DORINFOx.DEF, SFDOORS.DAT, USERINFO.DAT, GTUSER.BBS, TRIBBS.SYS, DOOR32.SYS
(names matched in any letter case on disk).

Environment:
  ALMS_COM1..ALMS_COM4   the caller's line for COM port n: a device path,
                         fd:N (an open descriptor) or telnet:N (a telnet
                         socket); unset: /dev/ttyS(n-1)
  ALMS_LPT1..ALMS_LPT3   printer ports: a path, or |command to pipe to;
                         unset: appended to LPT1.PRN .. in this directory
  ALMS_DRIVE_C..         where a DOS drive letter in a configured path points
  PCBDRIVE PCBDIR PCBNODE WCNODEID   substituted into configuration line 1
  PCBDAT                 the path of PCBOARD.DAT
  SHELL                  the sysop's shell for F5 (default /bin/sh)
  ALMS_CONSOLE_DIR       where almsgate-node<N>.sock, the node's console
                         socket, is made (mode 0600) and looked for by
                         --watch; unset: the configuration file's directory
                         (the current one for --watch)

Files, in the current directory (the BBS directory):
  donor.dat              one record appended per pledge (mode 0600)
  ALMSG.LET CREDIT.LET   letter bodies; PRICEG, AddressG: display pages
  LPT1.PRN ..            printed letters when ALMS_LPTn is unset
  LINTEL.ERR             one line per run-time failure; the same line also
                         goes to standard error once the screen is restored
  almsgate-node<N>.sock  the node's console socket while the door runs

Setup guides for Linux BBSes are in the docs/ folder of the package
(/usr/share/doc/almsgate/setup when installed).
)";
}

}  // namespace alms
