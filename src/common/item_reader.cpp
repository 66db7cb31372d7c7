/*
 * Cuts a byte buffer at its first Ctrl-Z and hands it out as whole lines or as quoted or
 * comma-separated items. Each read moves pos_ past what it returned, including one line end.
 * Running out of data throws Failure(error::inputPastEnd) tagged with location_.
 */
#include "common/item_reader.h"

#include "common/basic_text.h"
#include "platform/failure.h"

namespace alms {

namespace {
constexpr char ctrlZ = 26;
constexpr char quote = '"';

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
}  // namespace

// Nothing after a Ctrl-Z is data, so the buffer simply stops there.
ItemReader::ItemReader(std::string data, int location)
    : data_(std::move(data)), location_(location) {
  std::size_t z = data_.find(ctrlZ);
  if (z != std::string::npos) data_.resize(z);
}

bool ItemReader::atEnd() const { return pos_ >= data_.size(); }

std::string ItemReader::readLine() {
  if (atEnd()) throw Failure(error::inputPastEnd, location_);
  std::size_t end = pos_;
  while (end < data_.size() && !isLineEnd(data_[end])) ++end;
  std::string line = data_.substr(pos_, end - pos_);
  pos_ = end;
  skipLineEnd();
  return line;
}

std::string ItemReader::readItem() {
  while (!atEnd() && (data_[pos_] == ' ' || isLineEnd(data_[pos_]))) ++pos_;
  // Data holding only blanks and line ends also throws here, although atEnd was false before the
  // skip.
  if (atEnd()) throw Failure(error::inputPastEnd, location_);

  if (data_[pos_] == quote) {
    std::size_t close = data_.find(quote, pos_ + 1);
    // An unclosed quote takes everything to the end of the data.
    if (close == std::string::npos) close = data_.size();
    std::string item = data_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close < data_.size() ? close + 1 : close;
    while (!atEnd() && data_[pos_] != ',' && !isLineEnd(data_[pos_])) ++pos_;
    if (!atEnd() && data_[pos_] == ',') {
      ++pos_;
    } else {
      skipLineEnd();
    }
    return item;
  }

  std::size_t end = pos_;
  while (end < data_.size() && data_[end] != ',' && !isLineEnd(data_[end])) ++end;
  // Leading blanks were skipped above, so "  12 ,x" gives 12 and then x.
  std::string item = trimRightBlanks(std::string_view(data_).substr(pos_, end - pos_));
  pos_ = end;
  if (!atEnd() && data_[pos_] == ',') {
    ++pos_;
  } else {
    skipLineEnd();
  }
  return item;
}

double ItemReader::readNumberItem() { return readDecimal(readItem()); }

// CR LF counts as one line end, so a following readLine does not see an
// empty line.
void ItemReader::skipLineEnd() {
  if (atEnd()) return;
  if (data_[pos_] == '\r') {
    ++pos_;
    if (!atEnd() && data_[pos_] == '\n') ++pos_;
  } else if (data_[pos_] == '\n') {
    ++pos_;
  }
}

}  // namespace alms
