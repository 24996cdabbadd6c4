# Control-plane, operations and container-interface configuration.

quill_message_library(ops_config_proto orvane/quill/config/ops_config.proto)
quill_message_library(mp_lcp_config_proto orvane/quill/config/mp_lcp_config.proto)
quill_message_library(tiderail_proto orvane/quill/lcp/tiderail.proto)
quill_message_library(cifconfig_proto orvane/quill/lcp/container/cifconfig.proto)
quill_message_library(lcp_dp_proto orvane/quill/lcp/lcp_dp.proto)

quill_rpc_library(lcp_rpc orvane/quill/lcp/tiderail.proto)
quill_rpc_library(ctrl_mgmt_rpc orvane/quill/config/mp_lcp_config.proto)
