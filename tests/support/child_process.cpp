/*
 * Runs one child process at a time and ties its life to the object. Start ends and releases any
 * earlier child before launching the next, so an object can be reused. The process handle is kept
 * after the child exits, so its exit code can still be read until the next Start or destruction.
 */
#include "tests/support/child_process.h"

#include <vector>

#include "companion/app/start_switches.h"
#include "tests/support/unicode_text.h"

namespace zentalo::testing {

ChildProcess::~ChildProcess() {
  Terminate();
  Close();
}

bool ChildProcess::Start(const std::string& program, const std::string& arguments,
                         const std::string& workingFolder, Simulation simulation) {
  Terminate();
  Close();
  std::string commandLine = "\"" + program + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  // CreateProcessW may write into the command line, so it gets a buffer of its own.
  std::wstring mutableLine = WideOf(commandLine);

  // The child inherits the test's environment; the test itself never reads
  // the variable, so setting it here for each start is all it takes.
  SetEnvironmentVariableA(companion::kSimulationVariable, simulation == Simulation::kAllowed ? "1" : nullptr);

  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  const std::wstring folder = WideOf(workingFolder);
  // Suspended, so the child joins the job before it runs; a process it started earlier would stay
  // outside the job.
  if (!CreateProcessW(WideOf(program).c_str(), mutableLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      workingFolder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
    return false;
  }
  const platform::ScopedHandle thread(info.hThread);
  job_.reset(CreateJobObjectA(nullptr, nullptr));
  if (job_) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
    AssignProcessToJobObject(job_.get(), info.hProcess);
  }
  ResumeThread(info.hThread);
  process_.reset(info.hProcess);
  processId_ = info.dwProcessId;
  return true;
}

bool ChildProcess::WaitForExit(DWORD timeoutMs, DWORD* exitCode) {
  if (!process_) return false;
  if (WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) return false;
  if (exitCode != nullptr) GetExitCodeProcess(process_.get(), exitCode);
  return true;
}

bool ChildProcess::IsRunning() const {
  // A zero timeout only polls: WAIT_TIMEOUT means the process has not ended.
  return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT;
}

void ChildProcess::Terminate() {
  if (IsRunning()) {
    TerminateProcess(process_.get(), 255);
    // TerminateProcess returns before the process is gone, hence the bounded wait.
    WaitForSingleObject(process_.get(), 5000);
  }
}

void ChildProcess::Close() {
  process_.reset();
  job_.reset();
  processId_ = 0;
}

}  // namespace zentalo::testing
