# Signing: the facade, the OpenSSL/xmlsec/libxml2 back-end, the user's certificate store and its
# selection dialog. Appended to the document layer's library by nfe/document/CMakeLists.txt.
pkg_check_modules(VD_XMLSEC REQUIRED IMPORTED_TARGET xmlsec1-openssl)
find_package(OpenSSL REQUIRED)
find_package(LibXml2 REQUIRED)
set(_sig ${CMAKE_CURRENT_SOURCE_DIR}/signing)
list(APPEND VD_NFEDOC_EXTRA_SOURCES
  ${_sig}/dfeutil.h ${_sig}/dfeutil.cpp
  ${_sig}/dfessl.h ${_sig}/dfessl.cpp
  ${_sig}/dfeopenssl.h ${_sig}/dfeopenssl.cpp
  ${_sig}/dferepositorio.h ${_sig}/dferepositorio.cpp
  ${_sig}/certdialog.h ${_sig}/certdialog.cpp)
list(APPEND VD_NFEDOC_EXTRA_LIBS PkgConfig::VD_XMLSEC OpenSSL::SSL OpenSSL::Crypto LibXml2::LibXml2 vd_net Qt6::Widgets)
