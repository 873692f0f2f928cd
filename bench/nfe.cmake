# NF-e benchmarks: writing and reading a 50-item document; signing plus schema validation against the
# xmlsec1 and xmllint command lines.
add_executable(bench_nfedoc bench_nfedoc.cpp)
target_link_libraries(bench_nfedoc PRIVATE vd_nfedoc)

add_executable(bench_nfe_assinatura bench_nfe_assinatura.cpp)
target_link_libraries(bench_nfe_assinatura PRIVATE vd_nfesign vd_net_testing)
target_compile_definitions(bench_nfe_assinatura PRIVATE VD_SCHEMA_DIR="${CMAKE_SOURCE_DIR}/../shared/nfe-schemas")
