# Shared value types, options and the RPC wire records.

quill_message_library(core_types_proto
  orvane/quill/core_field_options.proto
  orvane/quill/core_types.proto)
quill_message_library(rpc_proto
  orvane/quill/rpc/quill_rpc.proto
  orvane/quill/rpc/service_options.proto)
quill_message_library(net_types_proto orvane/quill/net/types.proto)
quill_message_library(rcf_proto orvane/quill/rcf/rcf.proto)
quill_message_library(managed_resource_options_proto orvane/quill/managed_resource_options.proto)
quill_message_library(cli_options_proto orvane/quill/cli/options.proto)
