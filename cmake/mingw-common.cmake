# Shared by both MinGW-w64 toolchains. The posix thread variant is required:
# the win32 variant has no std::mutex or std::thread.
set(CMAKE_C_COMPILER   ${ZENTALO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZENTALO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${ZENTALO_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZENTALO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Static runtime: nothing but keyrelay.dll has to stand beside the programs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
