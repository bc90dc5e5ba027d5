#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// XML answers of a CardDAV server as a tree with namespaces resolved: the
// DAV code looks at (namespace URI, local name) pairs, never at prefixes,
// since every server picks its own. For Zentalo's own sync.
namespace zentalo::addressbook::sync {

struct XmlElement {
  std::string ns;    // namespace URI, e.g. "DAV:"; empty when none
  std::string name;  // local name, e.g. "multistatus"
  std::string text;  // the element's own text and CDATA, joined, in UTF-8
  // Attributes without a prefix (the DAV answers use no others): local
  // name and value.
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<XmlElement> children;

  // The first child (namespace, local name); null when there is none.
  const XmlElement* Child(std::string_view childNs, std::string_view childName) const {
    for (const XmlElement& child : children) {
      if (child.Is(childNs, childName)) return &child;
    }
    return nullptr;
  }
  // The value of the attribute `attributeName`; null when absent.
  const std::string* Attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes) {
      if (key == attributeName) return &value;
    }
    return nullptr;
  }
  bool Is(std::string_view elementNs, std::string_view elementName) const {
    return ns == elementNs && name == elementName;
  }
};

// Bytes of an XML document to its root element. A document that is not
// well-formed, declares a DTD or nests deeper than the parser allows gives
// false and `error` (for the log; never the document's text).
class XmlParser {
 public:
  virtual ~XmlParser() = default;
  virtual bool Parse(std::string_view document, XmlElement& root, std::string& error) = 0;
};

}  // namespace zentalo::addressbook::sync
