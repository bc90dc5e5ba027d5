#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/sync/http_transport.h"

// A server in memory for the DAV tests: answers queued per "METHOD url"
// (the last one repeats), every request kept. An address with no answer
// gets 404. A request sent with `authorize` is kept with the Authorization
// header a real transport adds; a host told to AskForPassword answers 401
// offering Basic to every request without it (or, told it resets bodies,
// fails such a request that has a body, as Radicale's refusal before
// reading the body may reset the connection).
namespace zentalo::addressbook::sync::testing {

class FakeTransport : public HttpTransport {
 public:
  struct Answer {
    TransportOutcome outcome = TransportOutcome::kOk;
    HttpResponse response;
  };

  void Answer207(const std::string& method, const std::string& url, std::string body) {
    Add(method, url, {TransportOutcome::kOk, {207, {{"Content-Type", "text/xml; charset=utf-8"}}, std::move(body)}});
  }
  void AnswerStatus(const std::string& method, const std::string& url, int status, HttpHeaders headers = {},
                    std::string body = {}) {
    Add(method, url, {TransportOutcome::kOk, {status, std::move(headers), std::move(body)}});
  }
  void Fail(const std::string& method, const std::string& url, TransportOutcome outcome) {
    Add(method, url, {outcome, {}});
  }
  void Add(const std::string& method, const std::string& url, Answer answer) {
    answers_[method + " " + url].push_back(std::move(answer));
  }
  // `origin` ("https://host", "http://127.0.0.1:5232") wants the password.
  void AskForPassword(const std::string& origin, bool resetsBodies = false) {
    asking_.push_back({origin, resetsBodies});
  }

  TransportOutcome Send(const HttpRequest& request, HttpResponse& response) override {
    requests.push_back(request);
    if (request.authorize) requests.back().headers.emplace_back("Authorization", authorization);
    if (const Asking* asking = request.authorize ? nullptr : AskingAt(request.url)) {
      if (asking->resetsBodies && !request.body.empty()) {
        response = HttpResponse{};
        return TransportOutcome::kUnreachable;
      }
      response = HttpResponse{401, {{"WWW-Authenticate", "Basic realm=\"Fake\", charset=\"UTF-8\""}}, {}};
      return TransportOutcome::kOk;
    }
    auto it = answers_.find(request.method + " " + request.url);
    if (it == answers_.end() || it->second.empty()) {
      response = HttpResponse{404, {}, {}};
      return TransportOutcome::kOk;
    }
    Answer answer = it->second.front();
    if (it->second.size() > 1) it->second.pop_front();
    response = answer.outcome == TransportOutcome::kOk ? answer.response : HttpResponse{};
    return answer.outcome;
  }

  std::vector<HttpRequest> requests;
  // What the account's authorization would be: "ann" and "pw".
  std::string authorization = "Basic YW5uOnB3";

 private:
  struct Asking {
    std::string origin;
    bool resetsBodies;
  };
  const Asking* AskingAt(const std::string& url) const {
    for (const Asking& asking : asking_) {
      const std::string& origin = asking.origin;
      if (url == origin || url.compare(0, origin.size() + 1, origin + "/") == 0) return &asking;
    }
    return nullptr;
  }

  std::map<std::string, std::deque<Answer>> answers_;
  std::vector<Asking> asking_;
};

}  // namespace zentalo::addressbook::sync::testing
