/*
 * Copies the process environment into a name-to-value map that later lookups read.
 */
#include "platform/environment.h"

#include <unistd.h>

namespace alms {

Environment Environment::fromProcess() {
  std::map<std::string, std::string> vars;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string text(*entry);
    std::size_t eq = text.find('=');
    // An entry with no '=' is skipped.
    if (eq == std::string::npos) continue;
    // For a name that appears twice, emplace keeps the first value.
    vars.emplace(text.substr(0, eq), text.substr(eq + 1));
  }
  return Environment(std::move(vars));
}

std::string Environment::get(const std::string& name) const {
  auto it = vars_.find(name);
  return it == vars_.end() ? std::string() : it->second;
}

bool Environment::has(const std::string& name) const { return vars_.count(name) != 0; }

}  // namespace alms
