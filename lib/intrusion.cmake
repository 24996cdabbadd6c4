# Intrusion detection, identity firewall and guest introspection.

quill_message_library(ids_common_proto orvane/quill/intrusion_services/ids_common.proto)
quill_message_library(idps_common_proto orvane/quill/lcp/idps/idps_common.proto)
quill_message_library(ids_event_proto
  orvane/quill/context/ids/ids_event.proto
  orvane/quill/context/ids/ids_event_data.proto
  orvane/quill/context/ids/ids_pcap.proto
  orvane/quill/context/ids/ids_pcap_data.proto)
quill_message_library(idfw_proto orvane/quill/context/idfw/idfw.proto)
quill_message_library(pimbrel_solution_config_proto
  orvane/quill/pimbrel/pimbrel_solution_config.proto)
quill_message_library(pimbrel_mux_config_proto orvane/quill/pimbrel/pimbrel_mux_config.proto)
quill_message_library(health_status_proto orvane/quill/context/health_status.proto)

quill_rpc_library(ids_rpc
  orvane/quill/context/ids/ids_event.proto
  orvane/quill/context/ids/ids_pcap.proto)
quill_rpc_library(idfw_rpc orvane/quill/context/idfw/idfw.proto)
quill_rpc_library(pimbrel_rpc orvane/quill/context/health_status.proto)
