# NF-e benchmarks: writing and reading a 50-item document against libxml2 serialising and parsing it;
# writing, signing and schema validation against the xmlsec1 and xmllint command lines at steady state.
find_package(LibXml2 REQUIRED)
add_executable(bench_nfedoc bench_nfedoc.cpp medida.h)
target_link_libraries(bench_nfedoc PRIVATE vd_nfedoc LibXml2::LibXml2)

add_executable(bench_nfe_assinatura bench_nfe_assinatura.cpp medida.h)
target_link_libraries(bench_nfe_assinatura PRIVATE vd_nfesign vd_nfedoc vd_net_testing)
target_compile_definitions(bench_nfe_assinatura PRIVATE VD_SCHEMA_DIR="${CMAKE_SOURCE_DIR}/../shared/nfe-schemas")

# DANFE: a 500-item NF-e to PDF through the DANFE printer against the report layer writing the same
# prepared pages.
add_executable(bench_danfe bench_danfe.cpp medida.h ${CMAKE_SOURCE_DIR}/nfe/document/tests/fixtures.cpp)
target_link_libraries(bench_danfe PRIVATE vd_nfedanfe)
target_compile_definitions(bench_danfe PRIVATE VD_DANFE_MODELOS="${CMAKE_SOURCE_DIR}/nfe/document/danfe/Report")

# The issuing program's road of a stored 50-item NF-e (validation, TXT, XML, signing, schema) against the
# document layer's own writing, signing and schema check of the same document, on embedded Firebird.
add_executable(bench_emissao bench_emissao.cpp medida.h)
target_link_libraries(bench_emissao PRIVATE nfevendrino_core vd_testsupport vd_net_testing)
vd_use_full_schema(bench_emissao)
target_compile_definitions(bench_emissao PRIVATE VD_SCHEMA_DIR="${CMAKE_SOURCE_DIR}/../shared/nfe-schemas")
