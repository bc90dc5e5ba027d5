#pragma once

// The local date and time as the system reports it: what the log lines and
// the update request carry. Read in one place (ReadLocalTime, Win32 side).
namespace zentalo::companion {

struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

}  // namespace zentalo::companion
