/*
 * Tests ItemReader, which reads comma- or line-separated items and whole lines from one buffer and
 * throws error::inputPastEnd when asked for more than is left. A helper gathers items until atEnd
 * or a Failure. The table cases show how quotes, commas, blanks, Ctrl-Z and CR, LF or CR LF line
 * ends split the data.
 */
#include "common/item_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/failure.h"

namespace alms {
namespace {

std::vector<std::string> allItems(const std::string& data) {
  ItemReader reader(data);
  std::vector<std::string> items;
  // atEnd can be false while only blanks and line ends remain, so readItem throws at that point
  // instead of returning an item.
  while (!reader.atEnd()) {
    try {
      items.push_back(reader.readItem());
    } catch (const Failure&) {
      break;  // only blanks and line ends were left
    }
  }
  return items;
}

TEST(ItemReader, ItemTable) {
  using Items = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string data;
    Items items;
  };
  // A quoted item ends at its closing quote and anything after it up to the next comma or line end
  // is dropped. An unquoted item loses its surrounding blanks. Ctrl-Z stops all reading, and an
  // unclosed quote runs to the end of the data.
  const Case cases[] = {
      {"quoted with comma", "\"12 Main St, Apt 4\"\r\n\"X\"\r\n", {"12 Main St, Apt 4", "X"}},
      {"empty quoted", "\"\"\r\n\"B\"\r\n", {"", "B"}},
      {"blank line skipped", "\"A\"\r\n\r\n  \r\n\"B\"\r\n", {"A", "B"}},
      {"ctrl-z ends data", "\"A\"\r\n\x1a\"B\"\r\n", {"A"}},
      {"unquoted trailing blanks", "  hello world   \r\nnext\r\n", {"hello world", "next"}},
      {"comma items", "a, b ,c\r\n", {"a", "b", "c"}},
      {"empty comma item", ",x\r\n", {"", "x"}},
      {"lf-only lines", "one\ntwo\n\"three\"\n", {"one", "two", "three"}},
      {"cr-only lines", "one\rtwo\r", {"one", "two"}},
      {"rest after quote dropped", "\"ab\"cd\r\n\"e\"\r\n", {"ab", "e"}},
      {"quote then comma", "\"ab\" x,\"c\"", {"ab", "c"}},
      {"unclosed quote", "\"abc", {"abc"}},
      {"no final line end", "last", {"last"}},
  };
  for (const Case& c : cases) EXPECT_EQ(allItems(c.data), c.items) << c.name;
}

TEST(ItemReader, NumberItems) {
  // readNumberItem takes an item and reads its leading number, so an empty item and "abc" give 0
  // while "12 apples" gives 12.
  ItemReader reader("  25\r\n\"3.5\"\r\n\"\"\r\nabc\r\n12 apples\r\n");
  EXPECT_EQ(reader.readNumberItem(), 25);
  EXPECT_EQ(reader.readNumberItem(), 3.5);
  EXPECT_EQ(reader.readNumberItem(), 0);
  EXPECT_EQ(reader.readNumberItem(), 0);
  EXPECT_EQ(reader.readNumberItem(), 12);
}

TEST(ItemReader, LinesKeepCommasAndQuotes) {
  // readLine returns the raw text up to the line end, so backslashes, quotes and commas all
  // survive.
  ItemReader reader("C:\\BBS\\DOOR.SYS\r\n\"a\",b\n\rlast");
  EXPECT_EQ(reader.readLine(), "C:\\BBS\\DOOR.SYS");
  EXPECT_EQ(reader.readLine(), "\"a\",b");
  EXPECT_EQ(reader.readLine(), "");  // LF then CR: two line ends
  EXPECT_EQ(reader.readLine(), "last");
  EXPECT_TRUE(reader.atEnd());
}

TEST(ItemReader, ItemThenLineSeesNextLine) {
  ItemReader reader("item\r\nwhole, line\r\n");
  // readItem consumes the line end after its item, so the following readLine gets the next whole
  // line.
  EXPECT_EQ(reader.readItem(), "item");
  EXPECT_EQ(reader.readLine(), "whole, line");
}

TEST(ItemReader, PastEndIsError62) {
  ItemReader lines("one\r\n");
  lines.readLine();
  try {
    lines.readLine();
    FAIL();
  } catch (const Failure& f) {
    EXPECT_EQ(f.errorNumber(), error::inputPastEnd);
  }
  // After "a" only a blank line and blanks remain: atEnd still reports false, yet readItem finds
  // no item and throws.
  ItemReader items("\"a\"\r\n\r\n   ");
  items.readItem();
  EXPECT_FALSE(items.atEnd());
  EXPECT_THROW(items.readItem(), Failure);
  // Data starting with Ctrl-Z counts as ended at once, whatever follows it.
  ItemReader empty("\x1a trailing");
  EXPECT_TRUE(empty.atEnd());
  EXPECT_THROW(empty.readItem(), Failure);
}

}  // namespace
}  // namespace alms
