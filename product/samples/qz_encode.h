// The product library's encoder, as the sample qz.dll provides it.
//
// int kavrin_encode(char* out, int* outLen, const char* in, int inLen,
//                   int mode, int flags)   (__cdecl, exported unmangled)
//
// `out` is the caller's buffer of *outLen bytes. On success the encoded bytes
// are written to it, *outLen is set to their count and 0 is returned. On any
// failure nothing is written, *outLen is left alone and the result is
// non-zero: kBadArgument for a null pointer, inLen < 0, *outLen < 0, mode
// other than 1 or flags other than 0; kOutputTooSmall when the output would
// not fit; kRequestedFailure for the input "fail".
//
// The encoding (deterministic, plain ASCII):
//   "KV1:" <lowercase hex of each input byte> "\n" "sum=" <decimal sum of the
//   input bytes, each taken as 0..255>
// for example "ab" gives "KV1:6162\nsum=195" (16 bytes). The input "nulfirst"
// gives the three bytes NUL 'x' '\n', an output that starts with a NUL.
// No Windows header: host tests can link this file directly.
#pragma once

#if defined(_WIN32)
#define QZ_CDECL __cdecl
#else
#define QZ_CDECL  // the host's only calling convention
#endif

constexpr int kEncodeMode = 1;
constexpr int kEncodeFlags = 0;

constexpr int kBadArgument = 1;
constexpr int kOutputTooSmall = 2;
constexpr int kRequestedFailure = 7;

extern "C" int QZ_CDECL kavrin_encode(char* out, int* outLen, const char* in, int inLen, int mode, int flags);
