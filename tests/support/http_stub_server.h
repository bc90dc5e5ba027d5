#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zentalo::testing {

// A one-answer HTTP server on 127.0.0.1 for tests: every request gets
// "200 OK" with the body set last, or, as set, no answer or the headers
// alone; request lines (and the requests' heads: the line and the headers)
// are kept for the test.
class HttpStubServer {
 public:
  enum class Reply {
    kAnswer,       // headers and body, then the connection is closed
    kSilent,       // the connection is accepted and held, nothing is sent
    kHeadersOnly,  // the headers (announcing a body) are sent, then nothing
    kUnannounced,  // headers without Content-Length, the body, then the connection is closed
  };

  HttpStubServer();
  HttpStubServer(const HttpStubServer&) = delete;
  HttpStubServer& operator=(const HttpStubServer&) = delete;
  ~HttpStubServer();

  bool ok() const { return port_ != 0; }
  int port() const { return port_; }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void SetBody(const std::string& body);
  void SetReply(Reply reply);
  std::vector<std::string> requestLines() const;
  std::vector<std::string> requestHeads() const;

 private:
  void Serve();
  std::uintptr_t listener_ = ~std::uintptr_t{0};
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::string body_;
  Reply reply_ = Reply::kAnswer;
  std::vector<std::string> requestLines_;
  std::vector<std::string> requestHeads_;
  // Connections left without an answer, closed when the server goes.
  std::vector<std::uintptr_t> held_;
  std::thread thread_;
};

// A loopback port on which nothing listens (bound, then released).
int UnusedLoopbackPort();

}  // namespace zentalo::testing
