#include <gtest/gtest.h>

#include <string>

#include "companion/app/state_line.h"

namespace zentalo::companion {
namespace {

TEST(StateLine, ProgramStartWithNoDevice) {
  StateFields state;
  state.windowsVersion = "6.1";
  EXPECT_EQ(BuildStateLine("ProgramStart", state),
            "st=ProgramStart; ct=0; cs=0; of=0; dn=; sd=; cn=; ci=; pi=0000; sn=; wv=6.1; "
            "pr=ZentaloPlugin; re=2.01; mv=");
}

TEST(StateLine, EveryFieldSet) {
  StateFields state;
  state.dialNumber = "5550100";
  state.callerName = "John Q Smith";
  state.callerNumber = "(555) 010-0100";
  state.incomingCall = 1;
  state.productId = 0xC202;
  state.userId = "ab12345678";
  state.windowsVersion = "10.0";
  state.softphoneVersion = "3.2.1";
  EXPECT_EQ(BuildStateLine("IncomingCall", state),
            "st=IncomingCall; ct=1; cs=0; of=0; dn=5550100; sd=; cn=John Q Smith; "
            "ci=(555) 010-0100; pi=C202; sn=ab12345678; wv=10.0; pr=ZentaloPlugin; re=2.01; "
            "mv=3.2.1");
  state.productId = 0xc31c;
  state.incomingCall = 0;
  EXPECT_NE(BuildStateLine("x", state).find("; ct=0; "), std::string::npos);
  EXPECT_NE(BuildStateLine("x", state).find("; pi=C31C; "), std::string::npos);
}

// The piece holding a value, cut out of the line by its key and the next key.
std::string ValueOf(const std::string& line, const std::string& key, const std::string& next) {
  const std::size_t start = line.find(key + "=");
  const std::size_t end = line.find("; " + next + "=", start);
  if (start == std::string::npos || end == std::string::npos) return "<missing>";
  return line.substr(start + key.size() + 1, end - start - key.size() - 1);
}

TEST(StateLine, OverlongValuesAreCutAndKeysStay) {
  struct Case {
    const char* name;
    std::size_t eventLength;
    std::size_t dialLength;
    std::size_t versionLength;
  };
  const Case cases[] = {
      {"long event", 600, 0, 3},
      {"long event and dial number", 600, 500, 3},
      {"every value long", 400, 400, 259},
      {"event just fitting its piece", 232, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StateFields state;
    state.dialNumber.assign(c.dialLength, 'd');
    state.callerName = "Jane";
    state.windowsVersion = "6.1";
    state.softphoneVersion.assign(c.versionLength, 'v');
    const std::string event(c.eventLength, 'e');
    const std::string line = BuildStateLine(event, state);

    EXPECT_LE(line.size(), kMaxStateLineLength);
    // Piece 1 ends with of=; it may hold at most 255 characters.
    EXPECT_LE(line.find("dn="), kMaxStatePieceLength);
    EXPECT_EQ(ValueOf(line, "ct", "cs"), "0");
    EXPECT_EQ(ValueOf(line, "cn", "ci"), "Jane");  // short values stay whole
    EXPECT_EQ(ValueOf(line, "wv", "pr"), "6.1");
    EXPECT_EQ(ValueOf(line, "pr", "re"), "ZentaloPlugin");
    EXPECT_EQ(ValueOf(line, "re", "mv"), "2.01");
    const std::string st = ValueOf(line, "st", "ct");
    EXPECT_EQ(st, event.substr(0, st.size()));
    EXPECT_GT(st.size(), 100u);
  }
}

TEST(StateLine, EventJustFittingIsKeptWhole) {
  StateFields state;
  const std::string event(232, 'e');  // "st=" + 232 + "; ct=0; cs=0; of=0; " = 255
  EXPECT_EQ(BuildStateLine(event, state).find("; ct="), 235u);
  const std::string longer(233, 'e');
  EXPECT_EQ(BuildStateLine(longer, state).find("; ct="), 235u);
}

TEST(StateLine, LineBreaksInValuesBecomeBlanks) {
  StateFields state;
  state.callerName = "A\r\nB";
  const std::string line = BuildStateLine("one\ntwo", state);
  EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(line.substr(0, 10), "st=one two");
  EXPECT_NE(line.find("cn=A  B;"), std::string::npos);
}

}  // namespace
}  // namespace zentalo::companion
