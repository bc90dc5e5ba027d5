#pragma once

#include "companion/app/start_switches.h"

// The switches this process was started with: its wide command line read
// as UTF-8, so that a link reaches the link reader as it was given (not
// with '?' for what the ANSI code page cannot hold), and the simulation
// variable of its environment. Read once, on first use.
namespace zentalo::companion {

// simulatedTelephoneFile is in the ANSI code page, ready for the file calls;
// link is UTF-8.
const StartSwitches& ThisStart();

}  // namespace zentalo::companion
