/*
 * Turns contact ids into UUID text and back, and makes new random ones. An id is two 64-bit
 * halves, and both conversions walk the same 32 hex digits, the first 16 in the high half, so text
 * written by one reads back as the same id through the other. New ids come from one generator
 * shared behind a lock.
 */
#include "addressbook/store/contact_id.h"

#include <chrono>
#include <mutex>
#include <random>

#include "common/hex_digit.h"

namespace zentalo::addressbook {

namespace {

// Where the dashes of a UUID's text stand.
bool IsDashAt(std::size_t at) { return at == 8 || at == 13 || at == 18 || at == 23; }

}  // namespace

std::string ContactId::Text() const {
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  for (int nibble = 0; nibble < 32; ++nibble) {
    if (nibble == 8 || nibble == 12 || nibble == 16 || nibble == 20) text.push_back('-');
    const std::uint64_t half = nibble < 16 ? high : low;
    // Digit 0 takes the top four bits (shift 60) and digit 15 the lowest (shift 0); digit 16
    // starts again at 60 in low.
    const int shift = 60 - 4 * (nibble % 16);
    text.push_back(kHex[(half >> shift) & 0xF]);
  }
  return text;
}

ContactId ContactIdOfText(std::string_view text) {
  if (text.size() != 36) return ContactId{};
  ContactId id;
  int nibble = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (IsDashAt(at)) {
      if (text[at] != '-') return ContactId{};
      continue;
    }
    const int value = zentalo::HexDigitValue(text[at]);
    if (value < 0) return ContactId{};
    std::uint64_t& half = nibble < 16 ? id.high : id.low;
    // Shifting before adding leaves the first of a half's 16 digits on top, the order Text writes.
    half = (half << 4) | static_cast<std::uint64_t>(value);
    ++nibble;
  }
  return id;
}

ContactId NewContactId() {
  // Seeded once from the system's random device and the clock, should the
  // device be a poor one.
  static std::mutex lock;
  static std::mt19937_64 bits = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(),
                       static_cast<unsigned>(std::chrono::high_resolution_clock::now().time_since_epoch().count()),
                       static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(&lock))};
    return std::mt19937_64(seed);
  }();
  ContactId id;
  {
    const std::lock_guard<std::mutex> hold(lock);
    id.high = bits();
    id.low = bits();
  }
  // Version 4, variant 10.
  id.high = (id.high & ~0xF000ull) | 0x4000ull;
  // The first digit of low becomes 8, 9, a or b.
  id.low = (id.low & ~(0xC000000000000000ull)) | 0x8000000000000000ull;
  return id;
}

}  // namespace zentalo::addressbook
