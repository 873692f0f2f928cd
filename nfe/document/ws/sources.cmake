# Configuration, base component, SOAP base and the SEFAZ services of the document layer; appended
# to the document layer's library by nfe/document/CMakeLists.txt. The test binary test_nfews runs
# them against a loopback HTTPS server with certificates made by the openssl command line.
file(GLOB _vd_ws_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/ws/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ws/*.h)
list(APPEND VD_NFEDOC_EXTRA_SOURCES ${_vd_ws_sources})

if(BUILD_TESTING)
  file(GLOB _vd_ws_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ws/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ws/tests/*.h)
  find_package(LibXml2 REQUIRED)
  vd_add_test(NAME test_nfews SOURCES ${_vd_ws_tests}
    LIBS vd_nfedoc vd_net vd_net_testing Qt6::Widgets LibXml2::LibXml2)
  target_include_directories(test_nfews PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()
