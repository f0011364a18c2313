# Cross-building the core and hd15x5-cli for 64-bit Windows with Debian's MinGW-w64 (the posix
# thread model, which std::thread needs); wine runs the test programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(HD_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${HD_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${HD_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${HD_MINGW_TRIPLE}-windres)

# Libraries for the target only: the MinGW tree and whatever was installed into the build's own
# prefix (GoogleTest); never the Linux ones.
set(CMAKE_FIND_ROOT_PATH /usr/${HD_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# GCC 12 warns of overlapping copies inside std::string's own code at -O3 (a false alarm of that
# version), which warnings-as-errors would turn into a failed build.
set(CMAKE_CXX_FLAGS_INIT "-Wno-restrict")

# One self-contained .exe each: no MinGW runtime DLLs to ship or to find under wine.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(HD_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(HD_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${HD_WINE})
endif()
