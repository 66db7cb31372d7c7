/*
 * Builds the ordered prompt-and-answer pairs of one pledge, from the title to the closing page,
 * with either the card pages or the check pages in the middle, and offers ways to find a prompt
 * and cut the list there. pageOf is the one search: upToTheAmount and pagesFrom both slice at its
 * index, so a prompt it cannot find throws instead of giving a short list. answerPages hands the
 * pages one by one to a callback that checks and types them.
 */
#include "pledge_pages.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace alms::e2e {

namespace {
// Shared by the amount page and upToTheAmount, so the cut always matches the page that was built.
constexpr std::string_view kAmountPrompt = "Enter the amount you wish to donate: ";
}  // namespace

Pages pledgePages(const PledgeAnswers& a) {
  const std::string& enter = a.enter;
  // The title and first price list take "\r" and the Y/n questions a single key whatever `enter`
  // is; only line answers end with `enter`.
  Pages pages = {
      {"Press (", "\r"},  // title
      {"Press (", "\r"},  // price list
      {"Do you wish to continue with your donation? (Y/n) ", "y"},
      {"  First Name:  ", "jane" + enter},
      {"   Last Name:  ", "donor" + enter},
      {"     Address:  ", "12 quay st" + enter},
      {"        City:  ", "portsmouth" + enter},
      {"       State:  ", "nh" + enter},
      {"         Zip:  ", "03801" + enter},
      {"     Phone #:  ", a.phone + enter},
      {"Is the above information correct? (Y/n) ", "y"},
  };
  // A check adds two pages and a card seven; with the default answers the list has 17 pages and
  // the amount is index 14.
  if (a.card) {
    pages.insert(pages.end(), {
                                  {"Would you like to use a credit card? (Y/n) ", "y"},
                                  {"Select Desired Credit Card : ", "v" + enter},
                                  {"Press <ENTER> to continue: ", enter},  // card notice
                                  {"           Name:  ", "jane q donor" + enter},
                                  {"    Card Number:  ", "4111-1111-1111-1111" + enter},
                                  {"Expiration Date:  ", "11/29"},  // fills its five places
                                  {"Is the above information correct? (Y/n) ", "y"},
                              });
  } else {
    pages.insert(pages.end(), {
                                  {"Would you like to use a credit card? (Y/n) ", "n"},
                                  {"Press <ENTER> to continue:", enter},  // check notice
                              });
  }
  pages.insert(pages.end(), {
                                {"Press (", enter},  // price list again
                                {std::string(kAmountPrompt), a.amount + enter},
                                {"Press <ENTER> to continue:", enter},  // address page
                                {"Press <ENTER> to continue:", enter},  // closing page
                            });
  return pages;
}

// The first match from `start` wins, so repeated prompts such as "Press (" give the earliest one
// (index 0) unless `start` skips past it.
size_t pageOf(const Pages& pages, std::string_view prompt, size_t start) {
  for (size_t i = start; i < pages.size(); ++i)
    if (pages[i].prompt == prompt) return i;
  throw std::invalid_argument("no page asks " + std::string(prompt));
}

Pages upToTheAmount(const Pages& pages) {
  // The + 1 keeps the amount page itself: indices 0 to 14, 15 pages, for a default check pledge.
  return Pages(pages.begin(), pages.begin() + static_cast<long>(pageOf(pages, kAmountPrompt)) + 1);
}

Pages pagesFrom(const Pages& pages, std::string_view prompt) {
  return Pages(pages.begin() + static_cast<long>(pageOf(pages, prompt)), pages.end());
}

void answerPages(const Pages& pages, const std::function<void(const Page&)>& answer) {
  for (const Page& page : pages) {
    answer(page);
    // A failed ASSERT inside `answer` returns only from the callback, so the loop has to check for
    // it to stop.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace alms::e2e
