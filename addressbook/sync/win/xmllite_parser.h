#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "addressbook/sync/xml_tree.h"

// XmlParser over XmlLite, which Windows and Wine both ship, for Zentalo's
// own CardDAV sync. xmllite.dll is loaded at run time (MinGW has no import
// library for it). DTDs are refused, so no entity in an answer expands.
// The document is read where it lies, never copied, and its texts are
// converted to UTF-8 a piece at a time.
namespace zentalo::addressbook::sync {

class XmlLiteParser final : public XmlParser {
 public:
  XmlLiteParser();
  ~XmlLiteParser() override;
  XmlLiteParser(const XmlLiteParser&) = delete;
  XmlLiteParser& operator=(const XmlLiteParser&) = delete;

  // False when xmllite.dll or its CreateXmlReader could not be loaded;
  // every read then fails.
  bool ok() const;

 protected:
  XmlOutcome ReadEvents(std::string_view document, XmlSink& sink, std::string& error) override;

 private:
  struct Library;
  std::unique_ptr<Library> library_;
};

}  // namespace zentalo::addressbook::sync
