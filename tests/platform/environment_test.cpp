/*
 * Checks that Environment copies the process environment, keeping a value that holds an equals
 * sign whole, and that has() tells a variable set to empty from one never set, though get()
 * returns empty for both.
 */
#include "platform/environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace alms {
namespace {

TEST(Environment, FromProcessReadsValuesWithEquals) {
  setenv("ALMS_ENV_TEST", "a=b", 1);
  Environment env = Environment::fromProcess();
  EXPECT_EQ(env.get("ALMS_ENV_TEST"), "a=b");
  EXPECT_TRUE(env.has("ALMS_ENV_TEST"));
  unsetenv("ALMS_ENV_TEST");
}

TEST(Environment, UnsetIsEmptyButSetEmptyIsPresent) {
  Environment env(std::map<std::string, std::string>{{"EMPTY", ""}});
  EXPECT_FALSE(env.has("MISSING"));
  EXPECT_EQ(env.get("MISSING"), "");
  EXPECT_TRUE(env.has("EMPTY"));
  env.set("X", "1");
  EXPECT_EQ(env.get("X"), "1");
}

}  // namespace
}  // namespace alms
