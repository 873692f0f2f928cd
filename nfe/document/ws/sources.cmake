# Configuration, base component, SOAP base and the SEFAZ services of the document layer; appended
# to the document layer's library by nfe/document/CMakeLists.txt. The test binary test_nfews runs
# them against a loopback HTTPS server with certificates made by the openssl command line.
file(GLOB _vd_ws_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/ws/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ws/*.h)
list(APPEND VD_NFEDOC_EXTRA_SOURCES ${_vd_ws_sources})

# The built-in services table is the data file ws/OrbeNFeServicos.ini, compiled in as a string.
set(_vd_ws_tabela ${CMAKE_CURRENT_SOURCE_DIR}/ws/OrbeNFeServicos.ini)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_vd_ws_tabela})
file(READ ${_vd_ws_tabela} VD_TABELA_SERVICOS_NFE)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/ws/tabelaservicos.cpp.in ${CMAKE_CURRENT_BINARY_DIR}/ws/tabelaservicos.cpp @ONLY)
list(APPEND VD_NFEDOC_EXTRA_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/ws/tabelaservicos.cpp)

if(BUILD_TESTING)
  file(GLOB _vd_ws_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ws/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ws/tests/*.h)
  find_package(LibXml2 REQUIRED)
  vd_add_test(NAME test_nfews SOURCES ${_vd_ws_tests}
    LIBS vd_nfedoc vd_net vd_net_testing Qt6::Widgets LibXml2::LibXml2)
endif()
