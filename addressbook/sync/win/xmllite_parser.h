#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "addressbook/sync/xml_tree.h"

// XmlParser over XmlLite, which Windows and Wine both ship, for Zentalo's
// own CardDAV sync. xmllite.dll is loaded at run time (MinGW has no import
// library for it). DTDs are refused, so no entity in an answer expands.
namespace zentalo::addressbook::sync {

class XmlLiteParser final : public XmlParser {
 public:
  XmlLiteParser();
  ~XmlLiteParser() override;
  XmlLiteParser(const XmlLiteParser&) = delete;
  XmlLiteParser& operator=(const XmlLiteParser&) = delete;

  // False when xmllite.dll or its CreateXmlReader could not be loaded;
  // every Parse then fails.
  bool ok() const;
  bool Parse(std::string_view document, XmlElement& root, std::string& error) override;

 private:
  struct Library;
  std::unique_ptr<Library> library_;
};

// Elements nested deeper than this make the document refused.
inline constexpr unsigned kMaxXmlDepth = 64;

}  // namespace zentalo::addressbook::sync
