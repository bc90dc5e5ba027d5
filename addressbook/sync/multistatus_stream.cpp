/*
 * Filters the parser's element events so that only the wanted parts reach the tree builder. Start
 * asks Builds about each element and counts unwanted ones in passedOver_; Text and End go by the
 * same count, so each Start needs its matching End, in document order. End hands a finished
 * response to the callback, then drops it.
 */
#include "addressbook/sync/multistatus_stream.h"

#include <utility>

#include "addressbook/sync/dav_names.h"

namespace zentalo::addressbook::sync {

MultistatusStream::MultistatusStream(std::function<void(const XmlElement& response)> onResponse)
    : onResponse_(std::move(onResponse)) {}

bool MultistatusStream::Builds(std::string_view ns, std::string_view name) const {
  const std::size_t depth = tree_.depth();
  if (depth == 0) return true;  // the root
  if (!isMultistatus()) return false;
  if (depth == 1) return true;  // a response, the sync-token
  if (!inResponse_) return false;
  auto dav = [&](const char* davName) { return ns == dav::kDav && name == davName; };
  const XmlElement& parent = tree_.innermost();
  switch (depth) {
    case 2: return dav(dav::kHref) || dav(dav::kStatus) || dav(dav::kPropstat);
    case 3: return parent.Is(dav::kDav, dav::kPropstat) && (dav(dav::kStatus) || dav(dav::kProp));
    case 4: return parent.Is(dav::kDav, dav::kProp);  // a property
    case 5: return true;                              // what a property holds
    default: return false;
  }
}

bool MultistatusStream::Start(std::string_view ns, std::string_view name, XmlAttributes attributes) {
  // Whatever is inside a passed-over element is counted without asking Builds, since tree_'s depth
  // no longer matches the document's.
  if (passedOver_ > 0 || !Builds(ns, name)) {
    ++passedOver_;
    return true;
  }
  // A sync-token clears this too, so its text is kept but its children are not built.
  if (tree_.depth() == 1) inResponse_ = ns == dav::kDav && name == dav::kResponse;
  return tree_.Start(ns, name, std::move(attributes));
}

void MultistatusStream::Text(std::string_view text) {
  if (passedOver_ == 0) tree_.Text(text);
}

void MultistatusStream::End() {
  if (passedOver_ > 0) {
    --passedOver_;
    return;
  }
  const bool response = tree_.depth() == 2 && inResponse_;
  tree_.End();
  if (!response) return;
  inResponse_ = false;
  std::vector<XmlElement>& children = tree_.root().children;
  // The reference dies with pop_back, so the callback must copy what it keeps.
  onResponse_(children.back());
  children.pop_back();
}

bool MultistatusStream::isMultistatus() const { return tree_.root().Is(dav::kDav, dav::kMultistatus); }

}  // namespace zentalo::addressbook::sync
