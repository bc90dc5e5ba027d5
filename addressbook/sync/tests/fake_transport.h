#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/sync/http_transport.h"

// A server in memory for the DAV tests: answers queued per "METHOD url"
// (the last one repeats), every request kept. An address with no answer
// gets 404.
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

  TransportOutcome Send(const HttpRequest& request, HttpResponse& response) override {
    requests.push_back(request);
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

 private:
  std::map<std::string, std::deque<Answer>> answers_;
};

}  // namespace zentalo::addressbook::sync::testing
