#include "reporter/event_sender.h"

#include "reporter/url_encode.h"
#include "reporter/winhttp_api.h"

namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows UTF-16 is the portable UTF-16");

constexpr UINT kCodePage936 = 936;
// Every code page 936 character is one or two bytes and one UTF-16 unit, and
// one UTF-16 unit is at most three bytes of UTF-8; terminators included.
constexpr int kEventUnits = kMaxEventBytes + 1;
constexpr int kEventUtf8Bytes = 3 * kMaxEventBytes + 1;
// UTF-16 units of a host name, terminator included (DNS names are at most
// 253 characters).
constexpr size_t kHostUnits = 256;
constexpr wchar_t kUserAgent[] = L"kavrin-reporter/1.0";

// Closes a WinHTTP handle at the end of its scope.
class InternetHandle {
public:
    InternetHandle(const WinHttpApi& http, HINTERNET handle) : http_(http), handle_(handle) {}
    ~InternetHandle() {
        if (handle_ != nullptr) http_.CloseHandle(handle_);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    HINTERNET get() const { return handle_; }

private:
    const WinHttpApi& http_;
    HINTERNET handle_;
};

// Code page 936 to NUL-terminated UTF-8. The buffers hold any event of at
// most kMaxEventBytes; a byte sequence that is not code page 936 becomes a
// replacement character rather than dropping the report.
bool EventToUtf8(const char* event936, char* utf8, int utf8Bytes) {
    wchar_t wide[kEventUnits];
    if (MultiByteToWideChar(kCodePage936, 0, event936, -1, wide, kEventUnits) == 0) return false;
    return WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, utf8Bytes, nullptr, nullptr) != 0;
}

// The parts of the collector's address WinHTTP needs, as separate
// NUL-terminated texts.
struct Collector {
    BoundedString<wchar_t, kHostUnits> host;
    INTERNET_PORT port = 0;
    bool secure = false;
    RequestTarget target;
};

bool ParseCollector(const WinHttpApi& http, const wchar_t* url, const char* eventUtf8, Collector& collector) {
    URL_COMPONENTS parts = {};
    parts.dwStructSize = sizeof parts;
    // Non-zero lengths and no buffers: WinHTTP points into `url` and sets the
    // lengths (in UTF-16 units).
    parts.dwHostNameLength = DWORD(-1);
    parts.dwUrlPathLength = DWORD(-1);
    parts.dwExtraInfoLength = DWORD(-1);
    if (!http.CrackUrl(url, 0, 0, &parts)) return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
    if (parts.dwHostNameLength == 0 || !collector.host.append(parts.lpszHostName, parts.dwHostNameLength)) {
        return false;
    }
    collector.port = parts.nPort;
    collector.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

    // Path and query ("extra info" holds the query and any fragment).
    RequestTarget pathAndQuery;
    const char16_t* path = reinterpret_cast<const char16_t*>(parts.lpszUrlPath);
    const char16_t* extra = reinterpret_cast<const char16_t*>(parts.lpszExtraInfo);
    if (parts.dwUrlPathLength != 0 && !pathAndQuery.append(path, parts.dwUrlPathLength)) return false;
    if (parts.dwExtraInfoLength != 0 && !pathAndQuery.append(extra, parts.dwExtraInfoLength)) return false;
    return BuildRequestTarget(pathAndQuery.c_str(), eventUtf8, collector.target);
}

// A request that can only reach the collector itself (no proxy, set on the
// session; no redirect to another host; no cookies) and that waits for the
// whole answer head at most timeoutMs. WinHttpSetTimeouts does not cover
// that wait: its own default is 90 s on Windows, and Wine waits for ever.
bool PrepareRequest(const WinHttpApi& http, HINTERNET request, DWORD timeoutMs) {
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    if (!http.SetOption(request, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy)) return false;
    if (!http.SetOption(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &timeoutMs, sizeof timeoutMs)) {
        return false;
    }
    DWORD features = WINHTTP_DISABLE_COOKIES;
    http.SetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof features);
    return true;
}

}  // namespace

bool SendUsageEvent(const wchar_t* collectorUrl, const char* event936, DWORD timeoutMs) {
    if (collectorUrl == nullptr || collectorUrl[0] == L'\0') return false;
    if (event936 == nullptr || event936[0] == '\0' || TextLength(event936) > kMaxEventBytes) return false;
    if (timeoutMs == 0 || timeoutMs > 0x7FFFFFFF) return false;

    const WinHttpApi* loaded = WinHttp();
    if (loaded == nullptr) return false;
    const WinHttpApi& http = *loaded;

    char eventUtf8[kEventUtf8Bytes];
    if (!EventToUtf8(event936, eventUtf8, kEventUtf8Bytes)) return false;
    Collector collector;
    if (!ParseCollector(http, collectorUrl, eventUtf8, collector)) return false;

    InternetHandle session(
        http, http.Open(kUserAgent, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
    if (session.get() == nullptr) return false;
    const int timeout = int(timeoutMs);
    if (!http.SetTimeouts(session.get(), timeout, timeout, timeout, timeout)) return false;

    InternetHandle connection(http, http.Connect(session.get(), collector.host.c_str(), collector.port, 0));
    if (connection.get() == nullptr) return false;
    InternetHandle request(
        http,
        http.OpenRequest(connection.get(), L"GET", reinterpret_cast<const wchar_t*>(collector.target.c_str()), nullptr,
                         WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, collector.secure ? WINHTTP_FLAG_SECURE : 0));
    if (request.get() == nullptr || !PrepareRequest(http, request.get(), timeoutMs)) return false;

    if (!http.SendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !http.ReceiveResponse(request.get(), nullptr)) {
        return false;
    }
    DWORD status = 0;
    DWORD statusBytes = sizeof status;
    if (!http.QueryHeaders(request.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &statusBytes, WINHTTP_NO_HEADER_INDEX)) {
        return false;
    }
    return status >= 200 && status <= 299;
}
