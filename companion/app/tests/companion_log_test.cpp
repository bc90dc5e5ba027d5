#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "companion/app/companion_log.h"

namespace zentalo::companion {
namespace {

LocalTime FixedTime() { return LocalTime{2012, 3, 5, 9, 7, 3, 4}; }

class CompanionLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = ::testing::TempDir() + "companion_log_test_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log";
    log_.SetPath(path_);
    log_.Empty();
  }
  void TearDown() override { std::remove(path_.c_str()); }

  std::vector<std::string> Lines() const {
    std::ifstream in(path_, std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  static std::string Event(const std::string& line) {
    const std::size_t start = line.find("\tst=");
    const std::size_t end = line.find("; ct=", start);
    return start == std::string::npos ? "" : line.substr(start + 4, end - start - 4);
  }

  std::string path_;
  CompanionState state_;
  CompanionLog log_{state_, &FixedTime};
};

// The log is read in the system's code page: a name it holds keeps its
// letters, one in another script becomes "?"; every line ends in CR LF.
TEST_F(CompanionLogTest, WritesItsLinesInTheCodePage) {
  log_.LogEvent("CallerNameFound:  Jos\xC3\xA9 \xD0\x94\xD0\xBC");
  std::ifstream in(path_, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("st=CallerNameFound:  Jos\xE9 ??; "), std::string::npos) << bytes;
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
}

TEST_F(CompanionLogTest, WritesTheLineAndPassesTheStateLineOn) {
  std::vector<std::string> shown;
  log_.SetStateLineSink([&](const std::string& line) { shown.push_back(line); });
  state_.Update([](StateFields& f) { f.windowsVersion = "6.1"; });
  log_.LogEvent("ProgramStart");
  const std::string stateLine =
      "st=ProgramStart; ct=0; cs=0; of=0; dn=; sd=; cn=; ci=; pi=0000; sn=; wv=6.1; "
      "pr=ZentaloPlugin; re=2.01; mv=";
  EXPECT_EQ(Lines(), std::vector<std::string>{"05/03/2012; 09:07:03:004; \t" + stateLine});
  EXPECT_EQ(shown, std::vector<std::string>{stateLine});
  EXPECT_EQ(log_.LineCount(), 1u);
}

TEST_F(CompanionLogTest, RotatesAtIncomingCallPastThousandLinesAndAlwaysPastEleven) {
  for (int i = 0; i < 1001; ++i) log_.LogEvent("filler");
  log_.LogEvent("IncomingCall");
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Event(Lines().front()), "IncomingCall");

  for (int i = 1; i < 1101; ++i) log_.LogEvent("filler");
  ASSERT_EQ(Lines().size(), 1101u);
  log_.LogEvent("last");
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Event(Lines().front()), "last");
}

TEST_F(CompanionLogTest, UnwritableFileLosesTheLineQuietly) {
  log_.LogEvent("one");
  log_.SetPath(::testing::TempDir() + "no-such-folder/x/y.log");
  log_.LogEvent("lost");
  EXPECT_EQ(log_.LineCount(), 1u);
}

TEST_F(CompanionLogTest, ConcurrentCallsWriteWholeLinesFromConsistentState) {
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 200;
  std::vector<std::thread> threads;
  // A writer that keeps the dial number and caller name equal: a line
  // showing them different would have read the state while it changed.
  state_.Update([](StateFields& f) { f.dialNumber = f.callerName = "0"; });
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) {
      state_.Update([&](StateFields& f) {
        f.dialNumber = std::to_string(i);
        f.callerName = std::to_string(i);
      });
    }
  });
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kLinesEach; ++i) {
        log_.LogEvent("thread" + std::to_string(t) + "-" + std::to_string(i));
      }
    });
  }
  writer.join();
  for (std::thread& thread : threads) thread.join();

  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLinesEach));
  std::vector<int> nextOfThread(kThreads, 0);
  for (const std::string& line : lines) {
    // Parse the event and the dial number, then rebuild the whole line.
    int thread = -1;
    int index = -1;
    char dial[16] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), "05/03/2012; 09:07:03:004; \tst=thread%d-%d; ct=0; cs=0; of=0; dn=%15[0-9];",
                          &thread, &index, dial), 3) << line;
    ASSERT_TRUE(thread >= 0 && thread < kThreads) << line;
    const std::string expected = "05/03/2012; 09:07:03:004; \tst=thread" + std::to_string(thread) + "-" +
                                 std::to_string(index) + "; ct=0; cs=0; of=0; dn=" + dial + "; sd=; cn=" +
                                 dial + "; ci=; pi=0000; sn=; wv=; pr=ZentaloPlugin; re=2.01; mv=";
    EXPECT_EQ(line, expected);
    // Each thread's lines appear in the order it wrote them.
    EXPECT_EQ(index, nextOfThread[thread]++) << line;
  }
  EXPECT_EQ(log_.LineCount(), lines.size());
}

}  // namespace
}  // namespace zentalo::companion
