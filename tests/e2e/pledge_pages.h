#pragma once
// The pages of a pledge as the caller sees and answers them, for the
// whole-program tests that walk a caller through one.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace alms::e2e {

struct Page {
  std::string prompt;  // what the door sends last on the page
  std::string keys;    // the caller's answer
};
using Pages = std::vector<Page>;

struct PledgeAnswers {
  bool card = false;  // a Visa card, else a check
  std::string amount = "25";
  std::string phone = "555-0100";
  // What Enter sends after the price list: "\r" from a terminal, "\r\n"
  // from a telnet client.
  std::string enter = "\r";
};

// Every page from the title to the closing page.
Pages pledgePages(const PledgeAnswers& answers = {});
// Where the page with this prompt is (the first from `start`); throws when
// there is none, so a mistyped prompt fails the test that asked.
size_t pageOf(const Pages& pages, std::string_view prompt, size_t start = 0);
// The pages up to and including the amount.
Pages upToTheAmount(const Pages& pages);
// The pages from the one with this prompt on.
Pages pagesFrom(const Pages& pages, std::string_view prompt);

// Answers each page in turn; stops at the first fatal failure of `answer`.
void answerPages(const Pages& pages, const std::function<void(const Page&)>& answer);

}  // namespace alms::e2e
