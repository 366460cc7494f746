# GoogleTest: the system package natively; built from the source package for Windows.
if(QUILLON_WINDOWS)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
else()
  find_package(GTest REQUIRED)
endif()

# Header-only libraries reached through a folder that links only them: adding /usr/include to
# the MinGW include path would pull in glibc headers.
set(QUILLON_THIRD_PARTY_INCLUDE ${CMAKE_BINARY_DIR}/third_party_include)
file(MAKE_DIRECTORY ${QUILLON_THIRD_PARTY_INCLUDE})
foreach(dir nlohmann stb)
  if(EXISTS /usr/include/${dir} AND NOT EXISTS ${QUILLON_THIRD_PARTY_INCLUDE}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${QUILLON_THIRD_PARTY_INCLUDE}/${dir} SYMBOLIC)
  endif()
endforeach()
add_library(quillon_third_party INTERFACE)
target_include_directories(quillon_third_party SYSTEM INTERFACE ${QUILLON_THIRD_PARTY_INCLUDE})
