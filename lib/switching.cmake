# Host switches, virtual interfaces and LLDP.

quill_message_library(host_config_proto orvane/quill/switching/host_config.proto)
quill_message_library(logical_switch_proto orvane/quill/switching/logical_switch.proto)
quill_message_library(tn_job_proto orvane/quill/switching/tn_job.proto)
quill_message_library(l2_restore_proto orvane/quill/switching/l2_restore.proto)
quill_message_library(vif_proto orvane/quill/switching/vif.proto)
quill_message_library(l2_service_proto orvane/quill/switching/l2_service.proto)
quill_message_library(lldp_proto orvane/quill/lldp/lldp.proto)
quill_message_library(lldp_service_proto orvane/quill/lldp/lldp_service.proto)

quill_rpc_library(l2_messaging_rpc orvane/quill/switching/l2_service.proto)
quill_rpc_library(lldp_rpc orvane/quill/lldp/lldp_service.proto)
