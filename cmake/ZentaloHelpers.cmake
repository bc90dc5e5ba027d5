# Helpers shared by every folder of the tree.

function(zentalo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# A portable library is plain C++17: it is compiled natively as well as for
# Windows, and it may never include <windows.h>. The check below makes that
# hold by construction rather than by review.
function(zentalo_portable_library name)
  foreach(src IN LISTS ARGN)
    get_filename_component(abs ${src} ABSOLUTE)
    get_filename_component(dir ${abs} DIRECTORY)
    file(GLOB headers ${dir}/*.h)
    foreach(file IN LISTS abs headers)
      file(STRINGS ${file} hits REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](windows|winuser|winbase|windef)\\.h[>\"]")
      if(hits)
        message(FATAL_ERROR "${file} is portable code and must not include <windows.h>")
      endif()
    endforeach()
  endforeach()
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  zentalo_warnings(${name})
endfunction()

# Win32 code: only part of the Windows builds.
function(zentalo_win32_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PUBLIC WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  zentalo_warnings(${name})
endfunction()

# One GoogleTest program is one ctest entry: every Wine start costs time.
#   zentalo_add_gtest(name SOURCES a.cpp b.cpp LIBS lib1 lib2)
function(zentalo_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  zentalo_warnings(${name})
  if(ZENTALO_RUN_TESTS)
    add_test(NAME ${name} COMMAND ${name})
    if(WIN32)
      target_compile_definitions(${name} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
      set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "WINEPREFIX=${ZENTALO_WINEPREFIX};WINEDEBUG=-all"
        TIMEOUT 300)
    else()
      set_tests_properties(${name} PROPERTIES TIMEOUT 300)
    endif()
  endif()
endfunction()
