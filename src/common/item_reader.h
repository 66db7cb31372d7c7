#pragma once
// Sequential reading of a byte buffer: whole lines, and items by the rules
// the configuration file and the donor file share (quoted item, comma item).
#include <cstddef>
#include <string>
#include <string_view>

namespace alms {

class ItemReader {
 public:
  // Failures name the location given (0 when none), so a short file is
  // reported where it was being read.
  explicit ItemReader(std::string data, int location = 0);
  void setLocation(int location) { location_ = location; }

  // True at the physical end of the data or at a Ctrl-Z byte.
  bool atEnd() const;
  // Everything up to the line end (CR LF, lone LF or lone CR); the line end
  // is consumed. Throws Failure(62) when already at the end.
  std::string readLine();
  // One item: blanks, CR and LF before it are skipped; a quoted item runs to
  // the closing quote and the rest up to and including the next comma or
  // line end is dropped; otherwise up to the next comma, CR or LF with
  // trailing blanks removed. Throws Failure(62) when no data remains.
  std::string readItem();
  // readItem read as a decimal number; empty text gives 0.
  double readNumberItem();

 private:
  void skipLineEnd();

  std::string data_;
  std::size_t pos_ = 0;
  int location_ = 0;
};

}  // namespace alms
