# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64, mingw-w64-tools).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PONTEGUARD_MINGW_PREFIX x86_64-w64-mingw32)
# The POSIX thread model: std::thread and std::mutex, which GoogleTest needs, exist only there.
set(CMAKE_C_COMPILER ${PONTEGUARD_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PONTEGUARD_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${PONTEGUARD_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PONTEGUARD_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The binaries must run without the toolchain's own DLLs beside them (under Wine, on a user's PC).
# A program that links Qt's DLLs shares their C++ runtime instead (PONTEGUARD_MINGW_SHARED_RUNTIME=ON),
# so that one runtime's objects and exceptions cross between them; its DLLs are put beside it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES PONTEGUARD_MINGW_SHARED_RUNTIME)
if(NOT PONTEGUARD_MINGW_SHARED_RUNTIME)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
endif()
