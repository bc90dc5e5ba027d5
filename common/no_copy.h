#pragma once

// A private base for the classes that own what cannot be shared (a handle,
// a thread, a window, a socket): it deletes their copy and, with it, their
// move, and leaves them their implicit default constructor.
namespace zentalo {

struct NoCopy {
  NoCopy() = default;
  NoCopy(const NoCopy&) = delete;
  NoCopy& operator=(const NoCopy&) = delete;
};

}  // namespace zentalo
