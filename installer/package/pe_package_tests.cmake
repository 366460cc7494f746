# Real executables for pe_reader_test: the MinGW-built stub (of this tree, run under Wine, or of
# the Windows tree named by QUILLON_WIN32_BUILD_DIR), and a signature made by osslsigncode.
if(QUILLON_WINDOWS)
  add_dependencies(pe_reader_test Quillon)
  set(stub_prefix "")
  if(CMAKE_CROSSCOMPILING)
    set(stub_prefix "Z:")  # Wine's drive for the Unix root
  endif()
  target_compile_definitions(pe_reader_test PRIVATE
    QUILLON_STUB_PATH="${stub_prefix}$<TARGET_FILE:Quillon>")
elseif(QUILLON_WIN32_BUILD_DIR)
  target_compile_definitions(pe_reader_test PRIVATE
    QUILLON_STUB_PATH="${QUILLON_WIN32_BUILD_DIR}/installer/stub/Quillon.exe")
endif()
if(NOT QUILLON_WINDOWS)
  find_program(QUILLON_OSSLSIGNCODE osslsigncode)
  find_program(QUILLON_OPENSSL openssl)
  if(QUILLON_OSSLSIGNCODE AND QUILLON_OPENSSL)
    target_compile_definitions(pe_reader_test PRIVATE
      QUILLON_OSSLSIGNCODE="${QUILLON_OSSLSIGNCODE}" QUILLON_OPENSSL="${QUILLON_OPENSSL}"
      QUILLON_TEST_TMP="${CMAKE_CURRENT_BINARY_DIR}/pe_reader_test_tmp")
  else()
    message(WARNING "osslsigncode or openssl missing: the signed-installer test is skipped")
  endif()
endif()
