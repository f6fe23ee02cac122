#include <gtest/gtest.h>

#include <cstdlib>

// The test script asks for this to pass, so a sanitizer build that lost its flags is caught.
TEST(Build, SanitizersAreOn) {
  if (!std::getenv("TAMBLOR_EXPECT_SANITIZERS")) GTEST_SKIP() << "only checked by the sanitizer test run";
#if defined(__SANITIZE_ADDRESS__)
  SUCCEED();
#else
  FAIL() << "built without -fsanitize=address";
#endif
}
