# The configuration database: its records, their operation records, and its services.

quill_message_library(cairndb_types_proto orvane/quill/cairndb/cairndb_types.proto)
quill_message_library(cairndb_schema_common_proto orvane/quill/cairndb/cairndb_schema_common.proto)
quill_message_library(cairndb_service_proto orvane/quill/cairndb/cairndb.proto)
quill_message_library(cairndb_schema_proto
  orvane/quill/cairndb/cairndb_schema_l2.proto
  orvane/quill/cairndb/cairndb_schema_l3.proto
  orvane/quill/cairndb/cairndb_schema_firewall.proto
  orvane/quill/cairndb/cairndb_schema_group.proto
  orvane/quill/cairndb/cairndb_schema_contextprofile.proto
  orvane/quill/cairndb/cairndb_schema_security.proto
  orvane/quill/cairndb/cairndb_schema_ids_signatures.proto
  orvane/quill/cairndb/cairndb_schema_ids_threshold_config.proto
  orvane/quill/cairndb/cairndb_schema_lb.proto
  orvane/quill/cairndb/cairndb_schema_host.proto
  orvane/quill/cairndb/cairndb_schema_upm.proto
  orvane/quill/cairndb/cairndb_schema_inventory.proto
  orvane/quill/cairndb/cairndb_schema_cloud.proto
  orvane/quill/cairndb/cairndb_schema_kalvo.proto
  orvane/quill/cairndb/cairndb_schema_upgrade.proto
  orvane/quill/cairndb/cairndb_schema_serviceinsertion.proto
  orvane/quill/cairndb/cairndb_schema_monitoring.proto
  orvane/quill/cairndb/cairndb_schema_smartnic.proto
  orvane/quill/cairndb/cairndb_schema_realization.proto
  orvane/quill/cairndb/cairndb_schema_session.proto
  orvane/quill/cairndb/cairndb_schema_tiderail.proto
  orvane/quill/cairndb/cairndb_schema_crl.proto
  orvane/quill/cairndb/cairndb_schema_sha.proto)
quill_operation_library(cairndb_ops_proto cairndb_schema_common_proto cairndb_schema_proto)

quill_rpc_library(cairndb_rpc orvane/quill/cairndb/cairndb.proto)
