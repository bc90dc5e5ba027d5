#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zentalo::testing {

// A one-answer HTTP server on 127.0.0.1 for tests: every request gets
// "200 OK" with the body set last; request lines are kept for the test.
class HttpStubServer {
 public:
  HttpStubServer();
  HttpStubServer(const HttpStubServer&) = delete;
  HttpStubServer& operator=(const HttpStubServer&) = delete;
  ~HttpStubServer();

  bool ok() const { return port_ != 0; }
  int port() const { return port_; }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void SetBody(const std::string& body);
  std::vector<std::string> requestLines() const;

 private:
  void Serve();
  std::uintptr_t listener_ = ~std::uintptr_t{0};
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::string body_;
  std::vector<std::string> requestLines_;
  std::thread thread_;
};

// A loopback port on which nothing listens (bound, then released).
int UnusedLoopbackPort();

}  // namespace zentalo::testing
