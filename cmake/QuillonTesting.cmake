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
