enable_testing()

# Test programs of the Windows trees run under scripts/wine-run.sh, which prints a line starting
# with this (saying why) instead of starting a program that needs a process this host cannot
# start. Only that line makes a test skipped: an exit code of the program under test never does.
set(QUILLON_SKIP_MARKER "skipped on this host: ")

# quillon_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# One GoogleTest program, registered with ctest. In the Windows trees ctest runs it under Wine
# through CMAKE_CROSSCOMPILING_EMULATOR.
function(quillon_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 600)
  if(QUILLON_WINDOWS)
    set_tests_properties(${T_NAME} PROPERTIES SKIP_REGULAR_EXPRESSION "${QUILLON_SKIP_MARKER}")
  endif()
endfunction()

# Marks tests that need a 32-bit process (the in-game DLLs, the PE32 stub run itself): they have
# no twin in the x86_64 tree. On hosts that cannot run 32-bit programs scripts/test.sh runs them in
# the test VM (scripts/vm-run.sh); run there without it, they are reported as skipped with the
# reason instead of failing.
function(quillon_needs_ia32)
  foreach(test ${ARGN})
    get_test_property(${test} LABELS labels)
    if(NOT labels)
      set(labels "")
    endif()
    set_tests_properties(${test} PROPERTIES LABELS "${labels};ia32-only"
                         SKIP_REGULAR_EXPRESSION "${QUILLON_SKIP_MARKER}")
  endforeach()
endfunction()

# The stub that the tools and tests use: an installer is a copy of it. Each Windows tree uses its
# own: the i686 tree's is the shipped PE32 one, the x86_64 tree's its PE32+ twin, which the 64-bit
# test path packs and runs. The native tree takes the i686 tree's (QUILLON_WIN32_BUILD_DIR, set by
# scripts/build.sh). QUILLON_STUB_FILE is its path as this tree's programs see it ("" when unknown).
if(QUILLON_WINDOWS)
  set(QUILLON_STUB_FILE "$<TARGET_FILE:Quillon>")
elseif(QUILLON_WIN32_BUILD_DIR)
  set(QUILLON_STUB_FILE "${QUILLON_WIN32_BUILD_DIR}/installer/stub/Quillon.exe")
else()
  set(QUILLON_STUB_FILE "")
endif()

# Makes a target wait for the stub when this tree builds it.
function(quillon_depends_on_stub target)
  if(QUILLON_WINDOWS)
    add_dependencies(${target} Quillon)
  endif()
endfunction()

# Gives a test program the real installer stub (QUILLON_STUB_PATH) and, natively, osslsigncode
# and openssl for signing installers at test time, with a scratch folder (QUILLON_TEST_TMP).
function(quillon_test_uses_real_installers target)
  quillon_depends_on_stub(${target})
  if(QUILLON_STUB_FILE)
    set(stub_prefix "")
    if(QUILLON_WINDOWS AND CMAKE_CROSSCOMPILING)
      set(stub_prefix "Z:")  # Wine's drive for the Unix root
    endif()
    target_compile_definitions(${target} PRIVATE QUILLON_STUB_PATH="${stub_prefix}${QUILLON_STUB_FILE}")
  endif()
  if(NOT QUILLON_WINDOWS)
    find_program(QUILLON_OSSLSIGNCODE osslsigncode)
    find_program(QUILLON_OPENSSL openssl)
    if(QUILLON_OSSLSIGNCODE AND QUILLON_OPENSSL)
      target_compile_definitions(${target} PRIVATE
        QUILLON_OSSLSIGNCODE="${QUILLON_OSSLSIGNCODE}" QUILLON_OPENSSL="${QUILLON_OPENSSL}"
        QUILLON_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/${target}_tmp")
    else()
      # The tests against signed installers are never left out: install them (bootstrap.sh).
      message(FATAL_ERROR "osslsigncode or openssl missing: ${target} signs installers with them")
    endif()
  endif()
endfunction()
