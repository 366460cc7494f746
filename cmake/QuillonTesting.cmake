enable_testing()

# quillon_test(NAME name SOURCES a.cpp ... LIBS lib ...)
# One GoogleTest program, registered with ctest. In the Windows tree ctest runs it under Wine
# through CMAKE_CROSSCOMPILING_EMULATOR.
function(quillon_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gtest)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 600)
endfunction()

# Gives a test program the real installer stub (QUILLON_STUB_PATH: this tree's under Wine, or the
# Windows tree's named by QUILLON_WIN32_BUILD_DIR) and, natively, osslsigncode and openssl for
# signing installers at test time, with a scratch folder (QUILLON_TEST_TMP).
function(quillon_test_uses_real_installers target)
  if(QUILLON_WINDOWS)
    add_dependencies(${target} Quillon)
    set(stub_prefix "")
    if(CMAKE_CROSSCOMPILING)
      set(stub_prefix "Z:")  # Wine's drive for the Unix root
    endif()
    target_compile_definitions(${target} PRIVATE
      QUILLON_STUB_PATH="${stub_prefix}$<TARGET_FILE:Quillon>")
  elseif(QUILLON_WIN32_BUILD_DIR)
    target_compile_definitions(${target} PRIVATE
      QUILLON_STUB_PATH="${QUILLON_WIN32_BUILD_DIR}/installer/stub/Quillon.exe")
  endif()
  if(NOT QUILLON_WINDOWS)
    find_program(QUILLON_OSSLSIGNCODE osslsigncode)
    find_program(QUILLON_OPENSSL openssl)
    if(QUILLON_OSSLSIGNCODE AND QUILLON_OPENSSL)
      target_compile_definitions(${target} PRIVATE
        QUILLON_OSSLSIGNCODE="${QUILLON_OSSLSIGNCODE}" QUILLON_OPENSSL="${QUILLON_OPENSSL}"
        QUILLON_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/${target}_tmp")
    else()
      message(WARNING "osslsigncode or openssl missing: ${target} cannot sign installers")
    endif()
  endif()
endfunction()
