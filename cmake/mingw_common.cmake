# Shared part of the two mingw toolchain files. The -posix compiler variants
# give std::mutex and std::thread, which GoogleTest needs; the installer itself
# uses neither.
set(CMAKE_C_COMPILER ${KAVRIN_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KAVRIN_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${KAVRIN_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KAVRIN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
