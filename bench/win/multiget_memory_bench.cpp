// Zentalo's own sync: the memory an answer of the address book takes while
// it is read, beside the answer itself (the baseline: its bytes, already in
// memory as the transport leaves them). Each answer is read in a process of
// its own, as a peak only grows: the figure is the peak working set during
// the read over the working set before it. Targets: 100 cards of 600 KB
// (60 MB) at most 1.5x the answer, which holds what is kept, the cards;
// 60 MB of tiny elements refused within 3x; a listing of 50,000 cards
// within 3x.
#include <windows.h>
#include <psapi.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/sync/http_dav_server.h"
#include "addressbook/sync/win/xmllite_parser.h"
#include "platform/scoped_handle.h"

namespace {

using namespace zentalo::addressbook::sync;

constexpr char kBook[] = "http://127.0.0.1:5232/ann/book/";
constexpr std::size_t kAnswerBytes = 60u << 20;

// Hands the one answer over without a copy, as the real transport does.
class OneAnswer final : public HttpTransport {
 public:
  explicit OneAnswer(std::string body) : body_(std::move(body)) {}
  TransportOutcome Send(const HttpRequest&, HttpResponse& response) override {
    response.status = 207;
    response.body = std::move(body_);
    return TransportOutcome::kOk;
  }

 private:
  std::string body_;
};

// A card of about `bytes` with a photo folded as vCard 3.0 does, each line
// ending in `lineEnd`.
std::string Card(int n, std::size_t bytes, const char* lineEnd) {
  std::string card;
  card.reserve(bytes + 256);
  auto line = [&](const std::string& text) { card += text + lineEnd; };
  line("BEGIN:VCARD");
  line("VERSION:3.0");
  line("UID:card-" + std::to_string(n));
  line("FN:Contact " + std::to_string(n));
  line("TEL;TYPE=CELL:+4915112345" + std::to_string(n));
  card += "PHOTO;ENCODING=b;TYPE=JPEG:";
  std::size_t column = 27;
  while (card.size() < bytes) {
    if (column == 75) {
      card += lineEnd;
      card += ' ';
      column = 1;
    }
    card += static_cast<char>('A' + (card.size() % 26));
    ++column;
  }
  card += lineEnd;
  line("END:VCARD");
  return card;
}

std::string CardsAnswer(const char* lineEnd, std::vector<std::string>& hrefs) {
  const int cards = 100;
  std::string answer;
  answer.reserve(kAnswerBytes + (1u << 20));
  answer = "<?xml version=\"1.0\"?>\n<d:multistatus xmlns:d=\"DAV:\" xmlns:card=\"urn:ietf:params:xml:ns:carddav\">";
  // The card's size so that the answer, with `lineEnd` as sent, is about kAnswerBytes.
  const std::size_t endBytes = std::strlen(lineEnd);
  const std::size_t cardBytes = kAnswerBytes / cards * 76 / (74 + endBytes + 1);
  for (int i = 0; i < cards; ++i) {
    const std::string href = "/ann/book/card-" + std::to_string(i) + ".vcf";
    hrefs.push_back(href);
    answer += "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop><d:getetag>\"e" + std::to_string(i) +
              "\"</d:getetag><card:address-data>";
    answer += Card(i, cardBytes, lineEnd);
    answer += "</card:address-data></d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>";
  }
  answer += "</d:multistatus>";
  return answer;
}

// An answer of nothing but tiny elements, as far as the byte limit goes.
std::string TinyAnswer(std::vector<std::string>& hrefs) {
  std::string answer;
  answer.reserve(kAnswerBytes + 4096);
  answer = "<d:multistatus xmlns:d=\"DAV:\"><d:response><d:href>/ann/book/a.vcf</d:href><d:propstat><d:prop>";
  while (answer.size() < kAnswerBytes) answer += "<a/>";
  answer += "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response></d:multistatus>";
  hrefs.push_back("/ann/book/a.vcf");
  return answer;
}

// The depth-1 listing of an address book of 50,000 cards, as Radicale gives it.
std::string ListingAnswer() {
  std::string answer =
      "<?xml version='1.0' encoding='utf-8'?>\n<multistatus xmlns=\"DAV:\" "
      "xmlns:CR=\"urn:ietf:params:xml:ns:carddav\"><response><href>/ann/book/</href><propstat><prop><resourcetype>"
      "<CR:addressbook /><collection /></resourcetype><getetag>\"book\"</getetag></prop><status>HTTP/1.1 200 OK"
      "</status></propstat></response>";
  for (int i = 0; i < 50000; ++i) {
    answer += "<response><href>/ann/book/0f8e3c2a-" + std::to_string(100000 + i) +
              ".vcf</href><propstat><prop><resourcetype /><getetag>\"5b1e0c7d" + std::to_string(i) +
              "\"</getetag></prop><status>HTTP/1.1 200 OK</status></propstat></response>";
  }
  return answer + "</multistatus>";
}

double Megabytes(SIZE_T bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// In a process of its own: reads one answer; prints the answer's size and
// the peak over the start in megabytes, the status and the cards read and
// refused.
int Measure(const char* kind) {
  std::vector<std::string> hrefs;
  const bool listing = std::strcmp(kind, "listing") == 0;
  std::string answer = std::strcmp(kind, "crlf") == 0    ? CardsAnswer("\r\n", hrefs)
                       : std::strcmp(kind, "sabre") == 0 ? CardsAnswer("&#13;\n", hrefs)
                       : listing                         ? ListingAnswer()
                                                         : TinyAnswer(hrefs);
  const std::size_t answerBytes = answer.size();
  OneAnswer transport(std::move(answer));
  XmlLiteParser parser;
  HttpDavServer server(transport, parser, kBook);
  PROCESS_MEMORY_COUNTERS before{};
  before.cb = sizeof before;
  GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
  MultigetResult result;
  std::vector<CardRef> listed;
  const DavStatus status = listing ? server.ListCards(listed) : server.Multiget(hrefs, result);
  PROCESS_MEMORY_COUNTERS after{};
  after.cb = sizeof after;
  GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
  std::printf("%.1f %.1f %d %zu %zu\n", Megabytes(answerBytes),
              Megabytes(after.PeakWorkingSetSize - before.WorkingSetSize), static_cast<int>(status),
              listing ? listed.size() : result.cards.size(), result.tooLarge.size());
  return 0;
}

// Runs this program with `argument` and returns what it printed.
std::string RunSelf(const std::string& argument) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, sizeof self);
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!CreatePipe(&read, &write, &inherit, 0)) return std::string();
  zentalo::platform::ScopedHandle reader(read);
  zentalo::platform::ScopedHandle writer(write);
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::string command = std::string("\"") + self + "\" " + argument;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
    return std::string();
  }
  zentalo::platform::ScopedHandle processHandle(process.hProcess);
  zentalo::platform::ScopedHandle threadHandle(process.hThread);
  writer.reset();
  std::string out;
  char buffer[256];
  DWORD got = 0;
  while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
  WaitForSingleObject(process.hProcess, 600000);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--measure") == 0) return Measure(argv[2]);
  const struct {
    const char* kind;
    const char* what;
    double target;        // the peak over the answer's size
    std::size_t cards;    // cards read
    std::size_t refused;  // cards left on the server as too large
  } answers[] = {
      {"crlf", "100 cards with photos, CR LF as sent", 1.5, 100, 0},
      {"sabre", "100 cards with photos, each CR as &#13;", 1.5, 100, 0},
      {"tiny", "tiny elements, refused", 3.0, 0, 1},
      {"listing", "a listing of 50,000 cards", 3.0, 50000, 0},
  };
  bool ok = true;
  for (const auto& a : answers) {
    const std::string out = RunSelf(std::string("--measure ") + a.kind);
    double answerMb = 0;
    double peakMb = 0;
    int status = -1;
    std::size_t cards = 0;
    std::size_t refused = 0;
    const bool read = std::sscanf(out.c_str(), "%lf %lf %d %zu %zu", &answerMb, &peakMb, &status, &cards, &refused) == 5;
    const double ratio = read && answerMb > 0 ? peakMb / answerMb : 0;
    const bool good = read && status == static_cast<int>(DavStatus::kOk) && cards == a.cards &&
                      refused == a.refused && ratio <= a.target;
    ok = ok && good;
    std::printf("sync answer, %s: %.0f MB read with %.0f MB more = %.2fx the answer (target %.1fx) %s\n", a.what,
                answerMb, peakMb, ratio, a.target, good ? "ok" : "MISSED");
    std::fflush(stdout);
  }
  return ok ? 0 : 1;
}
