#pragma once
// The environment variables a program reads, as a value so tests pass their own.
#include <map>
#include <string>

namespace alms {

class Environment {
 public:
  Environment() = default;
  explicit Environment(std::map<std::string, std::string> vars) : vars_(std::move(vars)) {}
  static Environment fromProcess();
  // Empty text for an unset variable.
  std::string get(const std::string& name) const;
  bool has(const std::string& name) const;
  void set(const std::string& name, const std::string& value) { vars_[name] = value; }

 private:
  std::map<std::string, std::string> vars_;
};

}  // namespace alms
