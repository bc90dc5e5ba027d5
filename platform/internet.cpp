#include "platform/internet.h"

#include "platform/text_edge.h"

namespace zentalo::platform {

std::optional<UrlParts> CrackUrl(const std::string& url) {
  const std::wstring wide = Widen(url);
  // Host, path and query as pointers into the address: no length limit of
  // our own on what it holds.
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  parts.dwExtraInfoLength = 1;
  if (!InternetCrackUrlW(wide.c_str(), 0, 0, &parts)) return std::nullopt;
  UrlParts result;
  result.scheme = parts.nScheme;
  result.host = Narrow(std::wstring_view(parts.lpszHostName, parts.dwHostNameLength));
  result.port = parts.nPort;
  std::wstring object(std::wstring_view(parts.lpszUrlPath, parts.dwUrlPathLength));
  object.append(std::wstring_view(parts.lpszExtraInfo, parts.dwExtraInfoLength));
  result.pathAndQuery = Narrow(object);
  return result;
}

HINTERNET OpenInternetSession(const std::string& agent) {
  return InternetOpenW(Widen(agent).c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

HINTERNET ConnectHttp(HINTERNET session, const std::string& host, INTERNET_PORT port) {
  return InternetConnectW(session, Widen(host).c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
}

HINTERNET OpenHttpRequest(HINTERNET connection, const std::string& verb, const std::string& object, DWORD flags) {
  return HttpOpenRequestW(connection, Widen(verb).c_str(), Widen(object).c_str(), nullptr, nullptr, nullptr, flags, 0);
}

}  // namespace zentalo::platform
