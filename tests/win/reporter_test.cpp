// The usage-reporting tool against a real HTTP collector on the loopback
// address: what reaches the collector, when a report counts as made, and how
// long a report may take. Nothing here leaves 127.0.0.1.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win_handles.h"
#include "reporter/event_sender.h"
#include "tests/win/loopback_collector.h"
#include "tests/win/win_test_support.h"

namespace {

const char kStartEvent[] = "61730254_2016/2.40712.13005/2 startinstall";
const char kStartEventEncoded[] = "61730254_2016%2F2.40712.13005%2F2%20startinstall";
// What the reporting tool gives each WinHTTP step, and its whole lifetime.
constexpr DWORD kStepTimeoutMs = 1500;
constexpr DWORD kToolLifetimeMs = 5000;

long long MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(SendUsageEvent, SendsTheEventAsOneQueryParameterOfTheCollectorsAddress) {
    // The longest event the installer can pass: 600 characters of two bytes
    // each in code page 936, three bytes each in UTF-8.
    const std::string longEvent = WideTo936(std::wstring(600, L'澈'));
    ASSERT_EQ(longEvent.size(), kMaxEventBytes);
    std::string longEncoded;
    for (int i = 0; i < 600; ++i) longEncoded += "%E6%BE%88";

    struct Case {
        std::wstring pathAndQuery;
        std::string event936;
        std::string requestLine;
    };
    const Case cases[] = {
        {L"/collect", kStartEvent, std::string("GET /collect?event=") + kStartEventEncoded + " HTTP/1.1"},
        {L"/collect?site=7", "61730254_2016/offer_7 canceladdsoftware",
         "GET /collect?site=7&event=61730254_2016%2Foffer_7%20canceladdsoftware HTTP/1.1"},
        {L"", WideTo936(L"澈禾/2 startinstall"), "GET /?event=%E6%BE%88%E7%A6%BE%2F2%20startinstall HTTP/1.1"},
        {L"/collect", longEvent, "GET /collect?event=" + longEncoded + " HTTP/1.1"},
    };
    for (const Case& c : cases) {
        LoopbackCollector collector(kNoContent);
        ASSERT_TRUE(collector.listening());
        EXPECT_TRUE(SendUsageEvent(collector.Url(c.pathAndQuery).c_str(), c.event936.c_str(), kStepTimeoutMs))
            << c.requestLine.substr(0, 80);
        EXPECT_EQ(collector.RequestLines(), std::vector<std::string>{c.requestLine});
    }
}

TEST(SendUsageEvent, OnlyA2xxAnswerCountsAsReported) {
    struct Case {
        std::string status;
        bool reported;
    };
    const Case cases[] = {
        {"200 OK", true},
        {"204 No Content", true},
        {"299 Fine", true},
        {"304 Not Modified", false},
        {"404 Not Found", false},
        {"500 Internal Server Error", false},
        {"503 Service Unavailable", false},
    };
    for (const Case& c : cases) {
        LoopbackCollector collector(Reply(c.status));
        ASSERT_TRUE(collector.listening());
        EXPECT_EQ(SendUsageEvent(collector.Url(L"/collect").c_str(), kStartEvent, kStepTimeoutMs), c.reported)
            << c.status;
        EXPECT_EQ(collector.Received().size(), 1u) << c.status;
    }
}

TEST(SendUsageEvent, DoesNotFollowARedirect) {
    LoopbackCollector elsewhere(kNoContent);
    ASSERT_TRUE(elsewhere.listening());
    for (const char* status : {"301 Moved Permanently", "302 Found", "307 Temporary Redirect"}) {
        LoopbackCollector collector(Reply(status, "Location: " + WideTo936(elsewhere.Url(L"/moved")) + "\r\n"));
        ASSERT_TRUE(collector.listening());
        EXPECT_FALSE(SendUsageEvent(collector.Url(L"/collect").c_str(), kStartEvent, kStepTimeoutMs)) << status;
        EXPECT_EQ(collector.Received().size(), 1u) << status;
    }
    EXPECT_TRUE(elsewhere.Received().empty()) << "the redirect's target was contacted";
}

TEST(SendUsageEvent, GivesUpOnACollectorThatNeverAnswersWithinTheTimeOut) {
    for (DWORD timeoutMs : {DWORD(500), kStepTimeoutMs}) {
        LoopbackCollector collector("", Answer::Never);
        ASSERT_TRUE(collector.listening());
        const Clock::time_point start = Clock::now();
        EXPECT_FALSE(SendUsageEvent(collector.Url(L"/collect").c_str(), kStartEvent, timeoutMs));
        const long long elapsedMs = MillisecondsSince(start);
        // The request went out whole, then the answer was waited for about
        // one step's time-out.
        EXPECT_EQ(collector.RequestLines(),
                  std::vector<std::string>{std::string("GET /collect?event=") + kStartEventEncoded + " HTTP/1.1"});
        EXPECT_GE(elapsedMs, static_cast<long long>(timeoutMs) - 100) << timeoutMs;
        EXPECT_LT(elapsedMs, static_cast<long long>(timeoutMs) + WaitCeiling(1500)) << timeoutMs;
    }
}

TEST(SendUsageEvent, FailsQuicklyOnAClosedPort) {
    unsigned short closedPort;
    {
        LoopbackCollector gone(kNoContent);
        ASSERT_TRUE(gone.listening());
        closedPort = gone.port();
    }
    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(closedPort) + L"/collect";
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(SendUsageEvent(url.c_str(), kStartEvent, kStepTimeoutMs));
    EXPECT_LT(MillisecondsSince(start), static_cast<long long>(kStepTimeoutMs));
}

TEST(SendUsageEvent, SendsNothingForAnUnusableAddressOrEvent) {
    LoopbackCollector collector(kNoContent);
    ASSERT_TRUE(collector.listening());
    const std::wstring url = collector.Url(L"/collect");
    const std::wstring ftp = collector.Url(L"/collect", L"ftp");
    const std::wstring noScheme = L"127.0.0.1:" + std::to_wstring(collector.port()) + L"/collect";
    const std::string tooLong(kMaxEventBytes + 1, 'a');
    struct Case {
        const wchar_t* url;
        const char* event936;
        DWORD timeoutMs;
        const char* what;
    };
    const Case cases[] = {
        {nullptr, kStartEvent, kStepTimeoutMs, "no address"},
        {L"", kStartEvent, kStepTimeoutMs, "empty address (the shipped default)"},
        {ftp.c_str(), kStartEvent, kStepTimeoutMs, "not http or https"},
        {noScheme.c_str(), kStartEvent, kStepTimeoutMs, "no scheme"},
        {L"http:///collect", kStartEvent, kStepTimeoutMs, "no host"},
        {url.c_str(), nullptr, kStepTimeoutMs, "no event"},
        {url.c_str(), "", kStepTimeoutMs, "empty event"},
        {url.c_str(), tooLong.c_str(), kStepTimeoutMs, "event longer than the installer can pass"},
        {url.c_str(), kStartEvent, 0, "no time-out"},
    };
    for (const Case& c : cases) {
        const Clock::time_point start = Clock::now();
        EXPECT_FALSE(SendUsageEvent(c.url, c.event936, c.timeoutMs)) << c.what;
        EXPECT_LT(MillisecondsSince(start), 500) << c.what;
    }
    EXPECT_TRUE(collector.Received().empty());
}

TEST(SendUsageEvent, HttpsAddressSpeaksTls) {
    // A plain TCP listener: it sees the client's first TLS record, which
    // starts with the handshake content type 0x16 and major version 3.
    LoopbackCollector collector("", Answer::Never);
    ASSERT_TRUE(collector.listening());
    EXPECT_FALSE(SendUsageEvent(collector.Url(L"/collect", L"https").c_str(), kStartEvent, kStepTimeoutMs));
    const std::vector<std::string> received = collector.Received();
    ASSERT_EQ(received.size(), 1u);
    ASSERT_GE(received[0].size(), 2u);
    EXPECT_EQ(received[0][0], '\x16');
    EXPECT_EQ(received[0][1], '\x03');
    EXPECT_EQ(received[0].find("GET "), std::string::npos) << "the request went out in clear text";
}

// --- The built tool --------------------------------------------------------
// (Its file's facts, the GUI subsystem and no USER32 or WINHTTP import, are
// checked by tests/pe/check_windowless_program.sh: ctest reporter_image.)

// The test build of the tool, whose compiled-in collector is
// http://127.0.0.1:KAVRIN_PROBE_COLLECTOR_PORT/collect.
std::wstring ProbeToolPath() { return ThisFolder() + L"\\reporter_probe.exe"; }
// The tool built from the product manifest (no collector).
std::wstring ShippedToolPath() { return ThisFolder() + L"\\kavrin_reporter.exe"; }

// Starts a code page 936 command line the way the installer does
// (CreateProcessA, no application name) and waits. The exit code, or -1 when
// it did not start or did not end within timeoutMs.
int RunNarrow(const std::string& commandLine936, DWORD timeoutMs) {
    std::vector<char> line(commandLine936.begin(), commandLine936.end());
    line.push_back('\0');
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                        &started)) {
        return -1;
    }
    KernelHandle process(started.hProcess), thread(started.hThread);
    if (WaitForSingleObject(process.get(), timeoutMs) != WAIT_OBJECT_0) {
        TerminateProcess(process.get(), 1);
        // Gone before the caller removes its file.
        WaitForSingleObject(process.get(), 5000);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

// A copy of `tool` in `folder` under `name`, as the installer leaves it in
// the temporary folder; its full path.
std::wstring CopyTool(const std::wstring& tool, const std::wstring& folder, const std::wstring& name) {
    const std::wstring path = folder + L"\\" + name;
    EXPECT_TRUE(CopyFileW(tool.c_str(), path.c_str(), FALSE)) << "copy of the tool to " << WideTo936(path);
    return path;
}

TEST(ReportingTool, SendsTheEventThatFollowsItsPathOnTheCommandLine) {
    struct Case {
        std::wstring folder;    // where the copy lives
        std::wstring fileName;  // the installer's temporary-file names
        bool quoted;            // the installer quotes a path with blanks
        std::string event936;
        std::string encoded;
    };
    const Case cases[] = {
        {L"报告 tool", L"Ver1A2B.tmp", true, kStartEvent, kStartEventEncoded},
        {L"reporter", L"Ver00FF.tmp", false, "61730254_2016/2.40712.13005/3 cancelinstall",
         "61730254_2016%2F2.40712.13005%2F3%20cancelinstall"},
        {L"澈禾", L"Col0F3E.tmp", false, WideTo936(L"澈禾_7/1 canceladdsoftware"),
         "%E6%BE%88%E7%A6%BE_7%2F1%20canceladdsoftware"},
    };
    LoopbackCollector collector(kNoContent, Answer::Reply, KAVRIN_PROBE_COLLECTOR_PORT);
    ASSERT_TRUE(collector.listening()) << "port " << KAVRIN_PROBE_COLLECTOR_PORT << " is taken";
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const std::string path = WideTo936(CopyTool(ProbeToolPath(), FreshFolder(c.folder), c.fileName));
        const std::string program = c.quoted ? "\"" + path + "\"" : path;
        EXPECT_EQ(RunNarrow(program + " " + c.event936, kToolLifetimeMs + 2000), 0) << program;
        expected.push_back("GET /collect?event=" + c.encoded + " HTTP/1.1");
        EXPECT_EQ(collector.RequestLines(), expected);
        RemoveTree(FreshFolder(c.folder, false));
    }
}

TEST(ReportingTool, EndsWithinItsLifetimeWhateverTheCollectorDoes) {
    struct Case {
        Answer answer;
        const char* what;
    };
    const Case cases[] = {
        {Answer::Never, "never answers"},
        // Each byte comes before a step's time-out runs out: only a limit
        // on the whole answer ends this one, and the tool's lifetime is one.
        {Answer::Drip, "drips its answer"},
    };
    const std::wstring folder = FreshFolder(L"reporter");
    const std::string path = WideTo936(CopyTool(ProbeToolPath(), folder, L"Ver1A2B.tmp"));
    for (const Case& c : cases) {
        LoopbackCollector collector("HTTP/1.1 200 OK\r\nX-Slow: ", c.answer, KAVRIN_PROBE_COLLECTOR_PORT);
        ASSERT_TRUE(collector.listening()) << "port " << KAVRIN_PROBE_COLLECTOR_PORT << " is taken";
        const Clock::time_point start = Clock::now();
        EXPECT_EQ(RunNarrow(path + " " + kStartEvent, kToolLifetimeMs + 3000), 0) << c.what;
        EXPECT_LT(MillisecondsSince(start), static_cast<long long>(kToolLifetimeMs) + 1000) << c.what;
        EXPECT_EQ(collector.Received().size(), 1u) << c.what;
    }
    RemoveTree(folder);
}

TEST(ReportingTool, ShippedToolWithoutCollectorEndsAtOnce) {
    const std::wstring folder = FreshFolder(L"reporter-shipped");
    const std::string path = WideTo936(CopyTool(ShippedToolPath(), folder, L"Ver1A2B.tmp"));
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(RunNarrow(path + " " + kStartEvent, kToolLifetimeMs), 0);
    EXPECT_LT(MillisecondsSince(start), 1000);
    RemoveTree(folder);
}

}  // namespace
