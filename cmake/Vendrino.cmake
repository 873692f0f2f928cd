# Helpers shared by every folder of the suite.

# vd_add_test(NAME test_core SOURCES a.cpp b.cpp LIBS vd_core)
# One GoogleTest binary per subsystem; each test case becomes a CTest test.
function(vd_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE
    VD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    VD_SCHEMA_DIR="${CMAKE_SOURCE_DIR}/../shared/nfe-schemas")
  gtest_discover_tests(${T_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FIREBIRD_LOCK=${CMAKE_BINARY_DIR}/fblock")
endfunction()
