/*
 * Guards and collects the events of an XML read. Read puts a CheckedSink between ReadEvents and
 * the caller's sink, then weighs the parser's outcome against what that sink counted. ReadTree
 * does the same with an XmlTreeBuilder, whose stack of open elements decides where each new child
 * or text goes.
 */
#include "addressbook/sync/xml_tree.h"

#include <new>

namespace zentalo::addressbook::sync {
namespace {

// Between a parser and the sink it was given: the elements counted, their
// nesting bounded, and one root, whatever the parser lets through.
class CheckedSink final : public XmlSink {
 public:
  CheckedSink(XmlSink& inner, std::size_t maxElements) : inner_(inner), maxElements_(maxElements) {}

  bool Start(std::string_view ns, std::string_view name, XmlAttributes attributes) override {
    // Counted before the test: with a limit of 2, the third Start is refused and never reaches the
    // inner sink.
    if (++elements_ > maxElements_) {
      tooMany_ = true;
      return false;
    }
    // With 64 elements open, a 65th inside them is refused.
    if ((depth_ == 0 && rooted_) || depth_ == kMaxXmlDepth) return false;
    ++depth_;
    rooted_ = true;
    return inner_.Start(ns, name, std::move(attributes));
  }
  void Text(std::string_view text) override {
    // Blanks around the root are no element's text.
    if (depth_ > 0) inner_.Text(text);
  }
  void End() override {
    // An End with nothing open is dropped, or the unsigned depth would wrap.
    if (depth_ == 0) return;
    --depth_;
    inner_.End();
  }

  bool tooMany() const { return tooMany_; }
  bool complete() const { return rooted_ && depth_ == 0; }

 private:
  XmlSink& inner_;
  const std::size_t maxElements_;
  std::size_t elements_ = 0;
  unsigned depth_ = 0;
  bool rooted_ = false;
  bool tooMany_ = false;
};

}  // namespace

XmlOutcome XmlParser::Read(std::string_view document, XmlSink& sink, std::string& error, std::size_t maxElements) {
  error.clear();
  CheckedSink checked(sink, maxElements);
  try {
    const XmlOutcome outcome = ReadEvents(document, checked, error);
    // Asked before the outcome, because a parser reports any stop by the sink as kNotReadable.
    if (checked.tooMany()) {
      error = "more than " + std::to_string(maxElements) + " XML elements";
      return XmlOutcome::kTooLarge;
    }
    if (outcome != XmlOutcome::kOk) {
      if (error.empty()) error = "XML not readable";
      return outcome;
    }
    if (!checked.complete()) {
      error = "XML not readable (no root, or cut short)";
      return XmlOutcome::kNotReadable;
    }
    return XmlOutcome::kOk;
  } catch (const std::bad_alloc&) {
    // Short enough to need no memory of its own.
    error = "out of memory";
    return XmlOutcome::kTooLarge;
  }
}

XmlOutcome XmlParser::ReadTree(std::string_view document, XmlElement& root, std::string& error) {
  root = XmlElement{};
  XmlTreeBuilder tree;
  const XmlOutcome outcome = Read(document, tree, error);
  // Moved only on success, so a partly built tree never reaches the caller.
  if (outcome == XmlOutcome::kOk) root = std::move(tree.root());
  return outcome;
}

bool XmlTreeBuilder::Start(std::string_view ns, std::string_view name, XmlAttributes attributes) {
  XmlElement element{std::string(ns), std::string(name), {}, std::move(attributes), {}};
  if (open_.empty()) {
    if (!root_.name.empty()) return false;  // a second root
    root_ = std::move(element);
    open_.push_back(&root_);
  } else {
    std::vector<XmlElement>& siblings = open_.back()->children;
    // This may relocate earlier siblings, but those have ended and open_ no longer points at them.
    siblings.push_back(std::move(element));
    open_.push_back(&siblings.back());
  }
  return true;
}

void XmlTreeBuilder::Text(std::string_view text) {
  if (open_.empty()) return;
  std::string& kept = open_.back()->text;
  // The cut counts bytes, so it can fall inside a UTF-8 character.
  if (kept.size() < kMaxXmlTextBytes) kept.append(text.substr(0, kMaxXmlTextBytes - kept.size()));
}

void XmlTreeBuilder::End() {
  if (!open_.empty()) open_.pop_back();
}

}  // namespace zentalo::addressbook::sync
