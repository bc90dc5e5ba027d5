/*
 * Checks the limits around XML reading with a parser that makes up its events, so the "<...>"
 * given as the body is never looked at. The first tests call Read and ReadTree directly, and vary
 * how many elements come, how deep they nest and when an allocation fails. The later ones put the
 * same parser, or a transport that throws, under an HttpDavServer and check the status that
 * reaches its caller. Outcomes start at a value other than the one expected wherever a swallowed
 * exception could otherwise pass for success.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "addressbook/sync/dav_names.h"
#include "addressbook/sync/http_dav_server.h"
#include "addressbook/sync/tests/fake_transport.h"
#include "addressbook/sync/xml_tree.h"

// What every XML answer goes through, whichever parser reads it: the
// element limit, one root closed, the nesting bound, and memory running
// out turned into a status. The parser here is scripted: it tells the sink
// of a multistatus whose one response holds `tiny` empty elements.
namespace {

using namespace zentalo::addressbook::sync;
using zentalo::addressbook::sync::testing::FakeTransport;

class ScriptedParser final : public XmlParser {
 public:
  std::size_t tiny = 0;
  // Counts from 1 and includes the three frame elements, so 5 means the second tiny one.
  std::size_t throwAt = 0;  // the element whose start runs out of memory; 0 for none
  int secondRoots = 0;      // roots after the first
  // Only 0 and 1 make a difference: 1 leaves out the End of the root, while the response is ended
  // either way.
  int leftOpen = 0;         // elements never ended
  unsigned nested = 0;      // elements inside one another within the response
  // Raised before the sink is told, so it includes an element the sink refuses and the one that
  // throws.
  std::size_t started = 0;  // elements told, counted while reading

 protected:
  // Ignores the body and tells a fixed series of events shaped by the fields above. The count
  // starts again with each read, so one parser used for several requests reaches throwAt in every
  // one of them.
  XmlOutcome ReadEvents(std::string_view, XmlSink& sink, std::string&) override {
    started = 0;
    auto start = [&](const char* ns, const char* name) {
      // The count is already 1 at the first element, so a throwAt of 0 never matches. The sink
      // does not hear of the element that throws.
      if (++started == throwAt) throw std::bad_alloc();
      return sink.Start(ns, name, {});
    };
    if (!start(dav::kDav, dav::kMultistatus) || !start(dav::kDav, dav::kResponse)) return XmlOutcome::kNotReadable;
    if (!start(dav::kDav, dav::kHref)) return XmlOutcome::kNotReadable;
    sink.Text("/ann/book/a.vcf");
    sink.End();
    for (std::size_t i = 0; i < tiny; ++i) {
      if (!start("urn:x", "a")) return XmlOutcome::kNotReadable;
      sink.End();
    }
    // All of these are started before the first is ended, unlike the tiny ones, so they add depth:
    // with multistatus and response around them the deepest lies at nested + 2.
    for (unsigned i = 0; i < nested; ++i) {
      if (!start("urn:x", "e")) return XmlOutcome::kNotReadable;
    }
    for (unsigned i = 0; i < nested; ++i) sink.End();
    sink.End();
    // Runs once when leftOpen is 0 and not at all when it is 1, which leaves the multistatus open.
    for (int i = 0; i < 1 - leftOpen; ++i) sink.End();
    for (int i = 0; i < secondRoots; ++i) {
      if (!start(dav::kDav, dav::kMultistatus)) return XmlOutcome::kNotReadable;
      sink.End();
    }
    // Reports success even after a second root or with the root still open, so a refusal in those
    // cases has to come from the code around ReadEvents.
    return XmlOutcome::kOk;
  }
};

// Three elements besides the tiny ones: multistatus, response, href.
constexpr std::size_t kFrame = 3;

// Counts what it is told.
class CountingSink final : public XmlSink {
 public:
  std::size_t started = 0;
  // Accepts everything, so when a read stops early it was not this sink that stopped it.
  bool Start(std::string_view, std::string_view, XmlAttributes) override {
    ++started;
    return true;
  }
  void Text(std::string_view) override {}
  void End() override {}
};

TEST(XmlRead, AnAnswerOfMoreElementsThanAnyHonestOneIsRefusedWhereItGoesBeyond) {
  // The tiny counts leave out the frame: 50,000 cards of 7 elements are 350,000 tiny ones and
  // 350,003 in all. An <a/> takes four bytes, hence the byte limit divided by 4 for the most such
  // elements an answer can hold.
  const struct {
    const char* what;
    std::size_t tiny;
    XmlOutcome expected;
  } cases[] = {
      {"a listing of 50,000 cards", 50000 * 7, XmlOutcome::kOk},
      {"at the limit", kMaxResponseElements - kFrame, XmlOutcome::kOk},
      {"one beyond", kMaxResponseElements - kFrame + 1, XmlOutcome::kTooLarge},
      {"64 MB of <a/>", kMaxResponseBytes / 4, XmlOutcome::kTooLarge},
  };
  for (const auto& c : cases) {
    ScriptedParser parser;
    parser.tiny = c.tiny;
    CountingSink sink;
    std::string error;
    EXPECT_EQ(parser.Read("<...>", sink, error), c.expected) << c.what;
    const std::size_t all = c.tiny + kFrame;
    // For "one beyond", all is kMaxResponseElements + 1: the sink hears of exactly the limit,
    // while the parser has also counted the element that was refused.
    EXPECT_EQ(sink.started, std::min(all, kMaxResponseElements)) << c.what;
    EXPECT_EQ(parser.started, std::min(all, kMaxResponseElements + 1))
        << c.what << ": the read goes no further than the one too many";
    // The error must speak of elements exactly when the read is refused, so a kTooLarge for some
    // other reason does not pass.
    EXPECT_EQ(error.find("elements") != std::string::npos, c.expected != XmlOutcome::kOk) << c.what << ": " << error;
  }
}

TEST(XmlRead, OneRootClosedAndNestingBoundedWhateverTheParserLetsThrough) {
  // Multistatus and response take two levels and the href is closed before the nesting begins, so
  // kMaxXmlDepth - 2 further elements just reach the bound and one more goes beyond it.
  const struct {
    const char* what;
    int secondRoots;
    int leftOpen;
    unsigned nested;
    XmlOutcome expected;
  } cases[] = {
      {"well-formed", 0, 0, 0, XmlOutcome::kOk},
      {"a second root", 1, 0, 0, XmlOutcome::kNotReadable},
      {"cut short", 0, 1, 0, XmlOutcome::kNotReadable},
      {"as deep as allowed", 0, 0, kMaxXmlDepth - 2, XmlOutcome::kOk},
      {"deeper", 0, 0, kMaxXmlDepth - 1, XmlOutcome::kNotReadable},
  };
  for (const auto& c : cases) {
    ScriptedParser parser;
    parser.secondRoots = c.secondRoots;
    parser.leftOpen = c.leftOpen;
    parser.nested = c.nested;
    XmlElement root;
    std::string error;
    EXPECT_EQ(parser.ReadTree("<...>", root, error), c.expected) << c.what;
    EXPECT_EQ(error.empty(), c.expected == XmlOutcome::kOk) << c.what;
  }
}

TEST(XmlRead, MemoryRunningOutWhileReadingIsTooLargeNeverAnException) {
  ScriptedParser parser;
  parser.tiny = 1000;
  // Falls on the 497th tiny element, when the response already has children, so the empty root
  // checked below shows that a half-read tree is not handed out.
  parser.throwAt = 500;
  XmlElement root;
  std::string error;
  XmlOutcome outcome = XmlOutcome::kOk;
  EXPECT_NO_THROW(outcome = parser.ReadTree("<...>", root, error));
  EXPECT_EQ(outcome, XmlOutcome::kTooLarge);
  EXPECT_TRUE(root.children.empty());
  EXPECT_FALSE(error.empty());
}

constexpr char kBook[] = "http://127.0.0.1:5232/ann/book/";

// Every DavServer call reads its answer with `parser`; an answer is there
// for each request.
FakeTransport AnsweringEverything() {
  FakeTransport transport;
  transport.Answer207("PROPFIND", kBook, "<...>");
  transport.Answer207("REPORT", kBook, "<...>");
  return transport;
}

TEST(XmlRead, EveryCallGivesTooLargeForAnAnswerBeyondTheLimitOrTheMemory) {
  struct Call {
    const char* what;
    DavStatus (*call)(DavServer&);
  };
  // The lambdas capture nothing, so each converts to a plain function pointer, and calls with
  // different result types fit one table. The results are dropped, as only the status matters
  // here.
  const Call calls[] = {
      {"Describe", [](DavServer& s) { AddressBookState state; return s.Describe(state); }},
      {"ChangesSinceToken", [](DavServer& s) { ChangesSince changes; return s.ChangesSinceToken("t", changes); }},
      {"ListCards", [](DavServer& s) { std::vector<CardRef> cards; return s.ListCards(cards); }},
  };
  const struct {
    const char* what;
    std::size_t tiny;
    std::size_t throwAt;
  } answers[] = {
      {"more elements than allowed", kMaxResponseElements, 0},
      {"no memory left", 10, 5},
  };
  for (const Call& call : calls) {
    for (const auto& answer : answers) {
      FakeTransport transport = AnsweringEverything();
      ScriptedParser parser;
      // The three frame elements come on top, so a tiny count equal to the limit already goes
      // three beyond it.
      parser.tiny = answer.tiny;
      parser.throwAt = answer.throwAt;
      HttpDavServer server(transport, parser, kBook);
      DavStatus status = DavStatus::kOk;
      EXPECT_NO_THROW(status = call.call(server)) << call.what << ", " << answer.what;
      EXPECT_EQ(status, DavStatus::kTooLarge) << call.what << ", " << answer.what;
    }
  }
}

// A multiget answer too large to read is asked for again in halves, as one
// the transport could not hold; a card still too large alone stays on the
// server.
TEST(XmlRead, AMultigetTooLargeToReadIsAskedForInHalvesDownToOneCard) {
  // Both rows fail on every read, however few cards were asked for, so halving never helps: the
  // request for a and b fails, then a alone, then b alone, which makes three requests.
  const struct {
    const char* what;
    std::size_t tiny;
    std::size_t throwAt;
  } answers[] = {
      {"more elements than allowed", kMaxResponseElements, 0},
      {"no memory left", 10, 5},
  };
  for (const auto& answer : answers) {
    FakeTransport transport = AnsweringEverything();
    ScriptedParser parser;
    parser.tiny = answer.tiny;
    parser.throwAt = answer.throwAt;
    HttpDavServer server(transport, parser, kBook);
    MultigetResult result;
    DavStatus status = DavStatus::kServerError;
    EXPECT_NO_THROW(status = server.Multiget({"/ann/book/a.vcf", "/ann/book/b.vcf"}, result)) << answer.what;
    // Cards that are too large do not fail the call. They are listed in tooLarge, in the order
    // asked for, and the status stays kOk.
    EXPECT_EQ(status, DavStatus::kOk) << answer.what;
    EXPECT_TRUE(result.cards.empty()) << answer.what;
    EXPECT_EQ(result.tooLarge, (std::vector<std::string>{"/ann/book/a.vcf", "/ann/book/b.vcf"})) << answer.what;
    EXPECT_EQ(transport.requests.size(), 3u) << answer.what << ": both, then each alone";
  }
}

// The transport's answer itself not fitting in memory.
class ExhaustedTransport final : public HttpTransport {
 public:
  // Throws before any response is filled in, so the parser is never reached and the server has to
  // turn the exception into a status itself.
  TransportOutcome Send(const HttpRequest&, HttpResponse&) override { throw std::bad_alloc(); }
};

TEST(XmlRead, AnAnswerTheTransportHasNoMemoryForIsTooLarge) {
  ExhaustedTransport transport;
  ScriptedParser parser;
  HttpDavServer server(transport, parser, kBook);
  std::vector<CardRef> cards;
  std::string etag;
  MultigetResult result;
  DavStatus listed = DavStatus::kOk;
  DavStatus created = DavStatus::kOk;
  DavStatus removed = DavStatus::kOk;
  // Multiget is the one call here expected to give kOk, so it starts from a failure and the other
  // three start from kOk.
  DavStatus fetched = DavStatus::kServerError;
  EXPECT_NO_THROW(listed = server.ListCards(cards));
  EXPECT_NO_THROW(created = server.Create("/ann/book/a.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\n", etag));
  EXPECT_NO_THROW(removed = server.Remove("/ann/book/a.vcf", "\"1\""));
  EXPECT_NO_THROW(fetched = server.Multiget({"/ann/book/a.vcf"}, result));
  EXPECT_EQ(listed, DavStatus::kTooLarge);
  EXPECT_EQ(created, DavStatus::kTooLarge);
  EXPECT_EQ(removed, DavStatus::kTooLarge);
  EXPECT_EQ(fetched, DavStatus::kOk);
  // One href cannot be halved any further, so it goes straight to tooLarge.
  EXPECT_EQ(result.tooLarge, std::vector<std::string>{"/ann/book/a.vcf"});
}

}  // namespace
