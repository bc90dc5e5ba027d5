#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "addressbook/sync/dav_server.h"

// XML answers of a CardDAV server, read as a stream of elements or as a
// tree, with namespaces resolved: the DAV code looks at (namespace URI,
// local name) pairs, never at prefixes, since every server picks its own.
// For Zentalo's own sync.
namespace zentalo::addressbook::sync {

// Attributes without a prefix (the DAV answers use no others): local name
// and value.
using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

struct XmlElement {
  std::string ns;    // namespace URI, e.g. "DAV:"; empty when none
  std::string name;  // local name, e.g. "multistatus"
  std::string text;  // the element's own text and CDATA, joined, in UTF-8
  XmlAttributes attributes;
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

// Elements nested deeper than this make the document refused.
inline constexpr unsigned kMaxXmlDepth = 64;

// An element's text is kept up to this many bytes in a tree: the longest
// text the sync reads is a card, and the byte more tells a card beyond
// kMaxCardBytes without holding all of it.
inline constexpr std::size_t kMaxXmlTextBytes = kMaxCardBytes + 1;

// A document's elements as they are read, in document order.
class XmlSink {
 public:
  virtual ~XmlSink() = default;
  // An element begins. False stops the read (the document is then not
  // readable).
  virtual bool Start(std::string_view ns, std::string_view name, XmlAttributes attributes) = 0;
  // Text or CDATA of the innermost open element, in UTF-8; a long text
  // comes in several pieces.
  virtual void Text(std::string_view text) = 0;
  // The innermost open element ends.
  virtual void End() = 0;
};

enum class XmlOutcome {
  kOk,
  kNotReadable,  // not well-formed, a DTD, nested deeper than kMaxXmlDepth
  kTooLarge,     // more elements than allowed, or not the memory to read it
};

// Bytes of an XML document to its elements. Read and ReadTree let no
// exception out: memory running out while reading (in the parser or the
// sink) is kTooLarge.
class XmlParser {
 public:
  virtual ~XmlParser() = default;

  // Tells `sink` of every element of `document`, which has one root. More
  // than `maxElements` elements stop the read at the one too many:
  // kTooLarge. On any outcome but kOk what the sink was told is to be
  // thrown away, and `error` says why (for the log; never the document's
  // text).
  XmlOutcome Read(std::string_view document, XmlSink& sink, std::string& error,
                  std::size_t maxElements = kMaxResponseElements);

  // The document as a tree (texts kept up to kMaxXmlTextBytes); `root` is
  // empty on any outcome but kOk.
  XmlOutcome ReadTree(std::string_view document, XmlElement& root, std::string& error);
  // ReadTree, where only success matters.
  bool Parse(std::string_view document, XmlElement& root, std::string& error) {
    return ReadTree(document, root, error) == XmlOutcome::kOk;
  }

 protected:
  // The parser's own reading: every element, text and end in order, until
  // the document ends or the sink stops it (kNotReadable). May throw
  // std::bad_alloc.
  virtual XmlOutcome ReadEvents(std::string_view document, XmlSink& sink, std::string& error) = 0;
};

// Builds the tree of a read: the root and everything below it, each text
// kept up to kMaxXmlTextBytes.
class XmlTreeBuilder final : public XmlSink {
 public:
  bool Start(std::string_view ns, std::string_view name, XmlAttributes attributes) override;
  void Text(std::string_view text) override;
  void End() override;

  XmlElement& root() { return root_; }
  const XmlElement& root() const { return root_; }
  // The elements begun and not yet ended: 1 inside the root alone.
  std::size_t depth() const { return open_.size(); }
  // The innermost of them; only while depth() > 0.
  XmlElement& innermost() { return *open_.back(); }
  const XmlElement& innermost() const { return *open_.back(); }

 private:
  XmlElement root_;
  // Only the innermost open element grows: pointers to its ancestors stay valid.
  std::vector<XmlElement*> open_;
};

}  // namespace zentalo::addressbook::sync
