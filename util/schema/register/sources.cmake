# Sources of the register, work, tax and production tables (appended to the lists of ../CMakeLists.txt).
list(APPEND VD_SCHEMA_SOURCES
  register/register_tables.h
  register/repairs.h
  register/seeds.h
  register/builders.cpp
  register/city_country_tables.cpp
  register/commission_tables.cpp
  register/company_tables.cpp
  register/country_seed.cpp
  register/customer_satellite_tables.cpp
  register/customer_supplier_tables.cpp
  register/customer_tables.cpp
  register/fiscal_class_tables.cpp
  register/fuel_station_tables.cpp
  register/generic_code_seed.cpp
  register/generic_code_tables.cpp
  register/mix_fiscal_tables.cpp
  register/mix_fiscal_views.cpp register/mix_fiscal_views.h
  register/other_register_tables.cpp
  register/price_tables.cpp
  register/product_grid_tables.cpp
  register/product_satellite_tables.cpp
  register/product_table.cpp
  register/production_order_tables.cpp
  register/production_tables.cpp
  register/repairs.cpp
  register/representative_tables.cpp
  register/small_register_tables.cpp
  register/state_printer_seed.cpp
  register/state_printer_tables.cpp
  register/supplier_tables.cpp
  register/tab_stock_tables.cpp
  register/tax_exception_tables.cpp
  register/tax_group_tables.cpp
  register/tax_situation_seed.cpp
  register/tax_situation_tables.cpp
  register/work_tables_load.cpp
  register/work_tables_payable.cpp
  register/work_tables_receivable.cpp
  register/work_tables_representative.cpp
  register/work_tables_sales.cpp
  register/work_tables_stock.cpp
)
# The database tests drive the update engine of util on an embedded database.
list(APPEND VD_SCHEMA_TEST_SOURCES
  tests/register/test_register_definitions.cpp
  tests/register/test_register_database.cpp
)
