#include <gtest/gtest.h>

#include <string>

#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/win/xmllite_parser.h"

#include <windows.h>

namespace {

using namespace zentalo::addressbook::sync;

TEST(XmlLiteParser, ResolvesNamespacesWhateverThePrefix) {
  XmlLiteParser parser;
  ASSERT_TRUE(parser.ok());
  // The same answer as Radicale (default namespace), Xandikos (ns0:) and
  // a third style (D: with the CardDAV namespace declared inside) send it.
  const char* documents[] = {
      "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\" "
      "xmlns:CR=\"urn:ietf:params:xml:ns:carddav\"><response><href>/a/</href><CR:addressbook-home-set>"
      "<href>/a/</href></CR:addressbook-home-set></response></multistatus>",
      "<ns0:multistatus xmlns:ns0=\"DAV:\" xmlns:ns1=\"urn:ietf:params:xml:ns:carddav\"><ns0:response>"
      "<ns0:href>/a/</ns0:href><ns1:addressbook-home-set><ns0:href>/a/</ns0:href></ns1:addressbook-home-set>"
      "</ns0:response></ns0:multistatus>",
      "<D:multistatus xmlns:D=\"DAV:\"><D:response><D:href>/a/</D:href>"
      "<C:addressbook-home-set xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:href>/a/</D:href>"
      "</C:addressbook-home-set></D:response></D:multistatus>",
  };
  for (const char* document : documents) {
    XmlElement root;
    std::string error;
    ASSERT_TRUE(parser.Parse(document, root, error)) << error << "\n" << document;
    EXPECT_TRUE(root.Is(dav::kDav, dav::kMultistatus)) << document;
    ASSERT_EQ(root.children.size(), 1u) << document;
    const XmlElement& response = root.children[0];
    EXPECT_TRUE(response.Is(dav::kDav, dav::kResponse));
    const XmlElement* home = response.Child(dav::kCardDav, dav::kAddressBookHomeSet);
    ASSERT_NE(home, nullptr) << document;
    ASSERT_NE(home->Child(dav::kDav, dav::kHref), nullptr);
    EXPECT_EQ(home->Child(dav::kDav, dav::kHref)->text, "/a/");
    EXPECT_TRUE(root.attributes.empty()) << "namespace declarations are no attributes";
  }
}

TEST(XmlLiteParser, KeepsTextAttributesAndCharacters) {
  XmlLiteParser parser;
  XmlElement root;
  std::string error;
  ASSERT_TRUE(parser.Parse("<a xmlns='urn:x'><b kind=\"one &amp; two\">Zo\xC3\xAB &lt;3&gt; &#x6771;"
                           "<![CDATA[<raw>]]></b><c/></a>",
                           root, error))
      << error;
  ASSERT_EQ(root.children.size(), 2u);
  const XmlElement& b = root.children[0];
  EXPECT_EQ(b.ns, "urn:x");
  EXPECT_EQ(b.text, "Zo\xC3\xAB <3> \xE6\x9D\xB1<raw>");
  ASSERT_NE(b.Attribute("kind"), nullptr);
  EXPECT_EQ(*b.Attribute("kind"), "one & two");
  EXPECT_EQ(b.Attribute("other"), nullptr);
  EXPECT_TRUE(root.children[1].Is("urn:x", "c"));
}

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

TEST(XmlLiteParser, RefusesWhatIsNotAPlainWellFormedDocument) {
  XmlLiteParser parser;
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += "<e>";
  for (int i = 0; i < 200; ++i) deep += "</e>";
  const struct {
    const char* what;
    std::string document;
    bool wineAccepts;  // Wine 8's XmlLite lets these through; Windows' refuses them
  } cases[] = {
      {"empty", "", false},
      {"not XML", "Access to the requested resource forbidden.", false},
      {"unclosed", "<a xmlns='DAV:'><b></a>", false},
      {"cut short", "<a xmlns='DAV:'><b>text</b>", true},
      {"entity expansion", "<?xml version='1.0'?><!DOCTYPE a [<!ENTITY x 'xxxxxxxxxx'><!ENTITY y '&x;&x;&x;&x;'>]>"
                           "<a>&y;&y;&y;</a>", false},
      {"external entity", "<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e SYSTEM 'file:///c:/windows/win.ini'>]><a>&e;</a>", false},
      {"undeclared prefix", "<x:a/>", true},
      {"deeper than allowed", deep, false},
  };
  for (const auto& c : cases) {
    if (c.wineAccepts && UnderWine()) continue;
    XmlElement root;
    root.name = "stale";
    std::string error;
    EXPECT_FALSE(parser.Parse(c.document, root, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_TRUE(root.name.empty()) << c.what;
  }
}

}  // namespace
