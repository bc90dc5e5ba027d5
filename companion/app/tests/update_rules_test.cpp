#include "companion/app/update_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zentalo::companion {
namespace {

TEST(UpdateRequest, PathAndQueryExactly) {
  const LocalTime t{2012, 3, 5, 9, 7, 3};
  EXPECT_EQ(BuildUpdateUrl("http://update.example.com", t),
            "http://update.example.com/harnwell/zentaloplugin-$update$.asp?re=2.01&d=20120305090703");
  EXPECT_EQ(BuildUpdateUrl("https://127.0.0.1:8443/", t),
            "https://127.0.0.1:8443/harnwell/zentaloplugin-$update$.asp?re=2.01&d=20120305090703");
}

TEST(UpdateAnswer, Table) {
  struct Case {
    const char* body;
    std::optional<std::string> shown;
  };
  const Case cases[] = {
      {"result=You have the latest release.\r\nsecond line", "You have the latest release."},
      {"result=A new release is out.\n", "A new release is out."},
      {"result=", ""},
      {"result=x result=y", "x y"},  // every "result=" goes, not only the first
      {"Result=You have the latest release.", std::nullopt},
      {"RESULT=x", std::nullopt},
      {"", std::nullopt},
      {"<html>result=x</html>", std::nullopt},
      {"\nresult=on the second line", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(InterpretUpdateAnswer(FirstLine(c.body)), c.shown) << c.body;
  }
}

}  // namespace
}  // namespace zentalo::companion
