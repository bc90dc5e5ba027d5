#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/phone_link.h"
#include "common/tel_uri.h"

namespace zentalo {
namespace {

TEST(ReadPhoneLink, EveryRule) {
  struct Case {
    std::string link;
    std::string number;  // what DIAL carries
    LinkRefusal refusal;
  };
  const std::string eightyDigits(80, '5');
  const Case cases[] = {
      // The ordinary ones.
      {"tel:+1-555-010-0100", "+15550100100", LinkRefusal::kNone},
      {"tel:5550100100;ext=12", "5550100100,12", LinkRefusal::kNone},
      {"callto://+44 20 7946 0000", "+442079460000", LinkRefusal::kNone},
      // The scheme in any case, or none.
      {"TEL:555-0100", "5550100", LinkRefusal::kNone},
      {"CallTo:555.0100", "5550100", LinkRefusal::kNone},
      {"CALLTO://5550100", "5550100", LinkRefusal::kNone},
      {"(555) 010-0100", "5550100100", LinkRefusal::kNone},
      // Percent-decoding, once.
      {"tel:%2B1%20555%20010%200100", "+15550100100", LinkRefusal::kNone},
      {"tel:555%2D0100", "5550100", LinkRefusal::kNone},
      {"tel:555%252D0100", "", LinkRefusal::kNotANumber},
      {"tel:555%2", "", LinkRefusal::kNotANumber},
      {"tel:555%zz", "", LinkRefusal::kNotANumber},
      // Parameters: ext after a pause, the rest ignored.
      {"tel:5550100;phone-context=example.com", "5550100", LinkRefusal::kNone},
      {"tel:5550100;isub=1;EXT=7;x=y", "5550100,7", LinkRefusal::kNone},
      {"tel:5550100;ext=", "5550100", LinkRefusal::kNone},
      {"tel:5550100;ext=1&calc", "", LinkRefusal::kNotANumber},
      // The plus stays, for the dial to read against the home line.
      {"tel:+15550100100", "+15550100100", LinkRefusal::kNone},
      {"tel:+33 1 23 45 67 89", "+33123456789", LinkRefusal::kNone},
      {"tel:555+0100", "", LinkRefusal::kNotANumber},
      {"tel:++15550100", "", LinkRefusal::kNotANumber},
      {"tel:+", "", LinkRefusal::kNotANumber},
      // Letters on the keypad; the keypad's own signs.
      {"tel:1-800-FLOWERS", "18003569377", LinkRefusal::kNone},
      {"tel:1-800-flowers", "18003569377", LinkRefusal::kNone},
      {"tel:*67 555 0100#", "*675550100#", LinkRefusal::kNone},
      {"tel:*#", "", LinkRefusal::kNotANumber},
      {"tel:+*1", "", LinkRefusal::kNotANumber},
      {"tel:555*0100%23", "555*0100#", LinkRefusal::kNone},
      // Refused.
      {"", "", LinkRefusal::kEmpty},
      {"tel:", "", LinkRefusal::kEmpty},
      {"callto://", "", LinkRefusal::kEmpty},
      {"tel: - ( ) .", "", LinkRefusal::kEmpty},
      {"tel:;ext=12", "", LinkRefusal::kEmpty},
      {"tel:%00", "", LinkRefusal::kControlCharacter},
      {"tel:555%0A0100", "", LinkRefusal::kControlCharacter},
      {std::string("tel:555\x01") + "0100", "", LinkRefusal::kControlCharacter},
      {"tel:555\t0100", "", LinkRefusal::kControlCharacter},
      {"tel:javascript:alert(1)", "", LinkRefusal::kOtherScheme},
      {"javascript:alert(1)", "", LinkRefusal::kOtherScheme},
      {"tel:javascript%3Aalert(1)", "", LinkRefusal::kOtherScheme},
      {"mailto:someone@example.com", "", LinkRefusal::kOtherScheme},
      {"C:\\Windows\\System32\\calc.exe", "", LinkRefusal::kPath},
      {"tel:..\\..\\calc.exe", "", LinkRefusal::kPath},
      {"http://example.com/", "", LinkRefusal::kPath},
      {"tel:%2Fbin%2Fsh", "", LinkRefusal::kPath},
      {"callto:555&calc", "", LinkRefusal::kNotANumber},
      {"callto:555|calc", "", LinkRefusal::kNotANumber},
      {"callto:\"555\" & calc", "", LinkRefusal::kNotANumber},
      // A quote, even where a slash or a scheme would say otherwise.
      {"tel:5550100\" /simtelephone \"\\\\host\\share\\devs.txt", "", LinkRefusal::kNotANumber},
      {"tel:5550100%22", "", LinkRefusal::kNotANumber},
      {"tel:5550100;isub=\"", "", LinkRefusal::kNotANumber},
      {"callto:5550100`whoami`", "", LinkRefusal::kNotANumber},
      {"callto:$(calc)", "", LinkRefusal::kNotANumber},
      {"callto:john.smith", "", LinkRefusal::kNotANumber},
      {"callto:john2", "", LinkRefusal::kNotANumber},
      {"tel:555-0100 ext 12", "555010039812", LinkRefusal::kNone},  // letters are letters
      {"tel:" + eightyDigits, eightyDigits, LinkRefusal::kNone},
      {"tel:" + eightyDigits + "5", "", LinkRefusal::kTooLong},
      {"tel:" + eightyDigits + ";ext=1", "", LinkRefusal::kTooLong},
      // "*" and "#" are keys to press as well; the extension's pause is not.
      {"tel:*" + eightyDigits.substr(1), "*" + eightyDigits.substr(1), LinkRefusal::kNone},
      {"tel:*" + eightyDigits, "", LinkRefusal::kTooLong},
      {"tel:" + eightyDigits + "#", "", LinkRefusal::kTooLong},
      {"tel:" + eightyDigits.substr(1) + ";ext=1#", "", LinkRefusal::kTooLong},
      {"tel:" + eightyDigits.substr(1) + ";ext=1", eightyDigits.substr(1) + ",1", LinkRefusal::kNone},
      {"tel:" + std::string(10000, '5'), "", LinkRefusal::kTooLong},
      {"tel:5" + std::string(10000, '-') + "5", "55", LinkRefusal::kNone},
  };
  for (const Case& c : cases) {
    const PhoneLink link = ReadPhoneLink(c.link);
    EXPECT_EQ(link.refusal, c.refusal) << c.link.substr(0, 60);
    EXPECT_EQ(link.number, c.number) << c.link.substr(0, 60);
    EXPECT_EQ(LinkRefusalMessage(link.refusal).empty(), link.ok()) << c.link.substr(0, 60);
  }
}

// The same splitting serves the vCard import, which keeps the number as
// written rather than as the keypad dials it.
TEST(SplitTelUri, SchemeDecodingNumberAndExtensions) {
  struct Case {
    std::string link;
    bool ok;
    std::string number;
    std::vector<std::string> extensions;
  };
  const Case cases[] = {
      {"tel:+1-555-555-0100;ext=123", true, "+1-555-555-0100", {"123"}},
      {"TEL:%2B1 (555) 010;phone-context=x;Ext=1-2;ext=", true, "+1 (555) 010", {"1-2", ""}},
      {"callto://555%3Bext=7", true, "555", {"7"}},  // an encoded ";" cuts as well
      {"555-0100", true, "555-0100", {}},
      {"tel:555%2", false, "", {}},
  };
  for (const Case& c : cases) {
    TelUri parts;
    EXPECT_EQ(SplitTelUri(c.link, parts), c.ok) << c.link;
    if (!c.ok) continue;
    EXPECT_EQ(parts.number, c.number) << c.link;
    EXPECT_EQ(parts.extensions, c.extensions) << c.link;
  }
  EXPECT_TRUE(HasTelScheme("Tel:5"));
  EXPECT_FALSE(HasTelScheme("telephone 5"));
}

}  // namespace
}  // namespace zentalo
