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
  # Discovered at the end of the folder, so that vd_use_full_schema, called after this, can make the
  # cases wait for the whole-schema template.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vd_discover_tests [[${T_NAME}]])")
endfunction()

function(vd_discover_tests target)
  get_target_property(full ${target} VD_FULL_SCHEMA)
  if(full)
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FIREBIRD_LOCK=${CMAKE_BINARY_DIR}/fblock"
                 FIXTURES_REQUIRED vd_full_schema)
  else()
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;FIREBIRD_LOCK=${CMAKE_BINARY_DIR}/fblock")
  endif()
endfunction()
