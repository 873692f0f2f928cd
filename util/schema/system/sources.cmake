# Sources of the operations and system tables (appended to the lists of ../CMakeLists.txt).
list(APPEND VD_SCHEMA_SOURCES
  system/system_tables.h
  system/system_repairs.h
  system/bank_billing_tables.cpp
  system/module_tables.cpp
  system/bank_payment_file_item_tax_tables.cpp
  system/bulletin_epi_finance_tables.cpp
  system/certificate_packing_coupon_tables.cpp
  system/change_queue_efd_tables.cpp
  system/cheque_grid_quote_collection_tables.cpp
  system/commission_cash_invoice_tables.cpp
  system/equipment_cheque_transaction_tables.cpp
  system/fuel_register_count_import_tables.cpp
  system/general_parameter_rows.cpp
  system/general_parameters.cpp
  system/general_parameters_table.cpp
  system/incoming_cte_tables.cpp
  system/installation_tables.cpp
  system/invoice_satellite_picking_sat_tables.cpp
  system/item_complement_pharmacy_cat52_tables.cpp
  system/member_attendance_module_tables.cpp
  system/order_link_and_tab_tables.cpp
  system/pump_reading_shipment_letter_tables.cpp
  system/purchase_item_epharma_fuelbook_tables.cpp
  system/purchase_weighing_bill_tyre_cost_tables.cpp
  system/replication_sales_target_tables.cpp
  system/sales_order_header_tables.cpp
  system/sales_order_item_payment_tables.cpp
  system/shelf_label_service_order_tables.cpp
  system/stock_payables_purchase_tables.cpp
  system/system_builders.cpp
  system/system_repairs.cpp
  system/user_report_version_audit_tables.cpp
  system/warranty_contract_card_consignment_tables.cpp
  system/webshop_queue_sale_satellite_tables.cpp
)

list(APPEND VD_SCHEMA_TEST_SOURCES
  tests/system/general_parameters_test.cpp
  tests/system/system_definitions_test.cpp
  tests/system/system_update_test.cpp
)

# The table definitions name only the fields they set; the others keep their defaults on purpose.
set_source_files_properties(
  system/bank_billing_tables.cpp
  system/module_tables.cpp
  system/bank_payment_file_item_tax_tables.cpp
  system/bulletin_epi_finance_tables.cpp
  system/certificate_packing_coupon_tables.cpp
  system/change_queue_efd_tables.cpp
  system/cheque_grid_quote_collection_tables.cpp
  system/commission_cash_invoice_tables.cpp
  system/equipment_cheque_transaction_tables.cpp
  system/fuel_register_count_import_tables.cpp
  system/general_parameters_table.cpp
  system/incoming_cte_tables.cpp
  system/installation_tables.cpp
  system/invoice_satellite_picking_sat_tables.cpp
  system/item_complement_pharmacy_cat52_tables.cpp
  system/member_attendance_module_tables.cpp
  system/order_link_and_tab_tables.cpp
  system/pump_reading_shipment_letter_tables.cpp
  system/purchase_item_epharma_fuelbook_tables.cpp
  system/purchase_weighing_bill_tyre_cost_tables.cpp
  system/replication_sales_target_tables.cpp
  system/sales_order_header_tables.cpp
  system/sales_order_item_payment_tables.cpp
  system/shelf_label_service_order_tables.cpp
  system/stock_payables_purchase_tables.cpp
  system/user_report_version_audit_tables.cpp
  system/warranty_contract_card_consignment_tables.cpp
  system/webshop_queue_sale_satellite_tables.cpp
  PROPERTIES COMPILE_OPTIONS -Wno-missing-field-initializers)
