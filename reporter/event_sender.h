// Sends one usage event to the collector over HTTP or HTTPS (WinHTTP, loaded
// at run time from the system folder: winhttp_api.h).
#pragma once

#include <windows.h>

#include <cstddef>

// Bytes of the longest event sent, terminator not included: the installer
// builds the reporting tool's command line in a 1200-byte buffer, so no
// longer event reaches us from it. Longer events are refused, not cut.
constexpr size_t kMaxEventBytes = 1200;

// Sends "GET <collector path>?event=<event as UTF-8, percent-encoded>" (or
// "&event=" when the collector's address already has a query) to
// collectorUrl, an "http://" or "https://" address. event936 is code page 936
// text. Each step (name lookup, connect, send, receive) may take at most
// timeoutMs milliseconds, so one call ends within about four times that.
//
// True when the collector answered with a 2xx status. False, without any
// connection, for a null or empty address, an address that is not http or
// https, an empty, unconvertible or too long event, or a zero time-out (which
// WinHTTP would take as "wait for ever"); false when winhttp.dll cannot be
// loaded from the system folder; false for a failed connection, no answer in
// time, or any other status. Redirects are not followed (the
// collector is the only host the tool talks to) and no proxy is used.
bool SendUsageEvent(const wchar_t* collectorUrl, const char* event936, DWORD timeoutMs);
