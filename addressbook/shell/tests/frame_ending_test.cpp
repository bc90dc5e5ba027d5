/*
 * Drives FrameEnding through a recorder that writes each action down as a word, then compares the
 * whole list, so order counts as much as presence. Begin runs the fixed steps and takes the first
 * look for a dialog; each OnLookTimer takes one more. The window is destroyed at the first look
 * that finds none.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/shell/frame_ending.h"

namespace zentalo::addressbook {
namespace {

class Recorder : public FrameEndingActions {
 public:
  std::vector<std::string> calls;
  // How many looks still find a dialog running.
  int dialogsFor = 0;

  void StopWatchdog() override { calls.push_back("stop watchdog"); }
  void HideWindow() override { calls.push_back("hide"); }
  void EndCommands() override { calls.push_back("end commands"); }
  void SaveModified() override { calls.push_back("save"); }
  // Counts down per look: with 2, the first two looks answer true and later ones false, also once
  // the count is below zero.
  bool ModalDialogRunning() override { return dialogsFor-- > 0; }
  void CancelModalDialogs() override { calls.push_back("cancel dialogs"); }
  void StartLookTimer() override { calls.push_back("look later"); }
  void EndWindow() override { calls.push_back("destroy"); }
};

TEST(FrameEnding, SavesOnceThenGoesWhenNoDialogRuns) {
  struct Case {
    const char* name;
    int dialogLooks;
    std::vector<std::string> calls;  // Begin, then a look per timer
  };
  const std::vector<std::string> saved = {"stop watchdog", "hide", "end commands", "save"};
  const auto then = [&](std::vector<std::string> rest) {
    std::vector<std::string> all = saved;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  const Case cases[] = {
      {"no dialog", 0, then({"destroy"})},
      {"a dialog open", 1, then({"cancel dialogs", "look later", "destroy"})},
      {"a dialog still coming up at the first look", 2,
       then({"cancel dialogs", "look later", "cancel dialogs", "look later", "destroy"})},
  };
  for (const Case& c : cases) {
    Recorder actions;
    actions.dialogsFor = c.dialogLooks;
    FrameEnding ending(actions);
    EXPECT_FALSE(ending.ending());
    ending.Begin();
    EXPECT_TRUE(ending.ending());
    // A second CLOSE, or the watchdog's, neither saves nor ends again.
    ending.Begin();
    // Begin took the first look, so 2 dialog looks need two timers: true, true, false, then
    // destroy.
    for (int look = 0; look < c.dialogLooks; ++look) ending.OnLookTimer();
    EXPECT_EQ(actions.calls, c.calls) << c.name;
  }
}

}  // namespace
}  // namespace zentalo::addressbook
