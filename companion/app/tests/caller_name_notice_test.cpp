#include "companion/app/caller_name_notice.h"

#include <gtest/gtest.h>

namespace zentalo::companion {
namespace {

TEST(CallerNameNotice, TakesTheFoundLineOnlyWhileItsLookupIsUnderWay) {
  CallerNameNotice notice;
  // Before any lookup: logged elsewhere, nothing kept here.
  notice.Observe("LOGDATA CallerNameFound:  Stray Name");
  notice.BeginLookup();
  EXPECT_EQ(notice.EndLookup(), "");

  notice.BeginLookup();
  notice.Observe("LOGDATA SaveChanges");
  notice.Observe("LOGDATA CallerNameFound:  John Q Smith");
  EXPECT_EQ(notice.EndLookup(), "John Q Smith");

  // After the lookup has ended the line is no report.
  notice.Observe("LOGDATA CallerNameFound:  Late Name");
  notice.BeginLookup();
  EXPECT_EQ(notice.EndLookup(), "");
}

TEST(CallerNameNotice, OnlyTheFoundLineOfLogDataCounts) {
  const std::pair<const char*, const char*> cases[] = {
      {"LOGDATA CallerNameFound:  John ", "John "},  // a first name alone keeps its blank
      {"LOGDATA CallerNameFound: Ann", "Ann"},
      {"LOGDATA CallerNameNotFound", ""},
      {"LOGDATA CallerNameFound:  ", ""},
      {"LOGDATA callernamefound:  Ann", ""},
      {"DIAL CallerNameFound:  Ann", ""},
      {"FILEPATH CallerNameFound:  Ann", ""},
      {"LOGDATA x CallerNameFound:  Ann", ""},
  };
  for (const auto& [text, name] : cases) {
    CallerNameNotice notice;
    notice.BeginLookup();
    notice.Observe(text);
    EXPECT_EQ(notice.EndLookup(), name) << text;
  }
}

TEST(CallerNameNotice, BalloonTextIsNameThenNumber) {
  EXPECT_EQ(CallerBalloonText("John Q Smith", "(555) 010-0100"), "John Q Smith\n(555) 010-0100");
  EXPECT_STREQ(kCallerBalloonTitle, "Incoming call");
}

}  // namespace
}  // namespace zentalo::companion
