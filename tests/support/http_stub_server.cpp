#include "tests/support/http_stub_server.h"

#include <winsock2.h>
#include <ws2tcpip.h>

namespace zentalo::testing {
namespace {

struct WinsockUser {
  WinsockUser() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
  ~WinsockUser() { WSACleanup(); }
};

SOCKET BindLoopback(int* port) {
  static WinsockUser winsock;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return s;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  int length = sizeof addr;
  if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    closesocket(s);
    return INVALID_SOCKET;
  }
  *port = ntohs(addr.sin_port);
  return s;
}

}  // namespace

HttpStubServer::HttpStubServer() {
  int port = 0;
  SOCKET s = BindLoopback(&port);
  if (s == INVALID_SOCKET) return;
  if (listen(s, 8) != 0) {
    closesocket(s);
    return;
  }
  listener_ = static_cast<std::uintptr_t>(s);
  port_ = port;
  thread_ = std::thread([this] { Serve(); });
}

HttpStubServer::~HttpStubServer() {
  stopping_ = true;
  if (port_ != 0) closesocket(static_cast<SOCKET>(listener_));
  if (thread_.joinable()) thread_.join();
  for (std::uintptr_t client : held_) closesocket(static_cast<SOCKET>(client));
}

void HttpStubServer::SetReply(Reply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  reply_ = reply;
}

void HttpStubServer::SetBody(const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  body_ = body;
}

std::vector<std::string> HttpStubServer::requestLines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestLines_;
}

std::vector<std::string> HttpStubServer::requestHeads() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requestHeads_;
}

void HttpStubServer::Serve() {
  const SOCKET listener = static_cast<SOCKET>(listener_);
  while (!stopping_) {
    SOCKET client = accept(listener, nullptr, nullptr);
    if (client == INVALID_SOCKET) break;
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      const int got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, got);
    }
    std::string body;
    Reply reply = Reply::kAnswer;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      requestLines_.push_back(request.substr(0, request.find("\r\n")));
      requestHeads_.push_back(request.substr(0, request.find("\r\n\r\n")));
      body = body_;
      reply = reply_;
    }
    if (reply == Reply::kSilent) {
      held_.push_back(static_cast<std::uintptr_t>(client));
      continue;
    }
    const std::string length =
        reply == Reply::kUnannounced
            ? std::string()
            : "Content-Length: " + std::to_string(reply == Reply::kHeadersOnly ? 100 : body.size()) + "\r\n";
    const std::string headers =
        "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n" + length + "Connection: close\r\n\r\n";
    if (reply == Reply::kHeadersOnly) {
      send(client, headers.data(), static_cast<int>(headers.size()), 0);
      held_.push_back(static_cast<std::uintptr_t>(client));
      continue;
    }
    const std::string answer = headers + body;
    send(client, answer.data(), static_cast<int>(answer.size()), 0);
    shutdown(client, SD_SEND);
    closesocket(client);
  }
}

int UnusedLoopbackPort() {
  int port = 0;
  SOCKET s = BindLoopback(&port);
  if (s == INVALID_SOCKET) return 0;
  closesocket(s);
  return port;
}

}  // namespace zentalo::testing
