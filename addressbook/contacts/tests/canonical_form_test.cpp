/*
 * Checks that CanonicalForm gives equivalent spellings identical bytes, keeps merely similar texts
 * apart, and returns its input itself when nothing has to change.
 */
#include "addressbook/contacts/canonical_form.h"

#include <gtest/gtest.h>

#include <string>

namespace zentalo::addressbook {
namespace {

// Copies the result, since the view may point into the local buffer that ends with this call.
std::string Canonical(const std::string& text) {
  std::string storage;
  return std::string(CanonicalForm(text, storage));
}

TEST(CanonicalForm, TheSameTextIsTheSameBytesHoweverItWasWritten) {
  const struct {
    const char* what;
    std::string a;
    std::string b;
  } same[] = {
      {"a composed and a decomposed accent", "Jos\xC3\xA9", "Jose\xCC\x81"},
      {"two marks in either order (dot below, acute)", "a\xCC\xA3\xCC\x81", "a\xCC\x81\xCC\xA3"},
      {"a letter of two marks, composed", "\xE1\xBB\x87", "e\xCC\xA3\xCC\x82"},  // ệ
      {"a Hangul syllable and its letters", "\xEA\xB0\x80", "\xE1\x84\x80\xE1\x85\xA1"},  // 가
  };
  for (const auto& c : same) EXPECT_EQ(Canonical(c.a), Canonical(c.b)) << c.what;
  // Case, other accents and compatibility forms stay apart.
  EXPECT_NE(Canonical("Jos\xC3\xA9"), Canonical("JOS\xC3\x89"));
  EXPECT_NE(Canonical("Jos\xC3\xA9"), Canonical("Jos\xC3\xA8"));
  EXPECT_NE(Canonical("\xEF\xBC\xA1"), Canonical("A"));  // full-width A
}

TEST(CanonicalForm, AsciiAndTextAlreadyCanonicalAreTheTextItselfAndBadBytesStay) {
  std::string storage;
  const std::string ascii = "Ann Lee";
  // Compares addresses, not contents: an equal copy placed in the buffer would fail here.
  EXPECT_EQ(CanonicalForm(ascii, storage).data(), ascii.data());
  const std::string decomposed = "Jose\xCC\x81";
  EXPECT_EQ(CanonicalForm(decomposed, storage).data(), decomposed.data());
  // The literal is split because a hex escape would take the following "a" as another digit. The é
  // between the stray 0xFF and the cut-off 0xC3 is still decomposed.
  EXPECT_EQ(Canonical("\xFF" "a\xC3\xA9\xC3"), "\xFF" "ae\xCC\x81\xC3");
}

}  // namespace
}  // namespace zentalo::addressbook
