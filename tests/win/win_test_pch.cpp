// The source that carries the Windows tests' precompiled header (see
// tests/win/CMakeLists.txt); it defines nothing.
