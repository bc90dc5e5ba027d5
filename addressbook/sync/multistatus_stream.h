#pragma once

#include <functional>
#include <string_view>

#include "addressbook/sync/xml_tree.h"

// A DAV:multistatus answer taken one response at a time as the parser
// reads it (Zentalo's own sync): each DAV:response is built, handed over
// and dropped as soon as it ends, so that a listing of 50,000 cards or a
// multiget of 100 cards with their text never stands in memory as a tree.
// Of a response only what a DavEntry reads is built: its href and status,
// its propstats' status and prop, each property and the property's
// children; anything else is passed over unbuilt.
namespace zentalo::addressbook::sync {

class MultistatusStream final : public XmlSink {
 public:
  // `onResponse` gets each DAV:response child of a DAV:multistatus root as
  // it ends.
  explicit MultistatusStream(std::function<void(const XmlElement& response)> onResponse);

  bool Start(std::string_view ns, std::string_view name, XmlAttributes attributes) override;
  void Text(std::string_view text) override;
  void End() override;

  // After the read: whether the root was a DAV:multistatus, and the root
  // with every child but the responses (a sync-token).
  bool isMultistatus() const;
  XmlElement& root() { return tree_.root(); }

 private:
  // Whether an element (ns, name) starting now is built.
  bool Builds(std::string_view ns, std::string_view name) const;

  XmlTreeBuilder tree_;
  bool inResponse_ = false;
  std::size_t passedOver_ = 0;  // open elements not built
  std::function<void(const XmlElement& response)> onResponse_;
};

}  // namespace zentalo::addressbook::sync
