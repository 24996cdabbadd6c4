# Firewall rules, application identifiers and IP reputation.

quill_message_library(firewall_lcp_proto orvane/quill/firewall/firewall_lcp.proto)
quill_message_library(firewall_common_proto orvane/quill/firewall/firewall_common.proto)
quill_message_library(firewall_proto orvane/quill/firewall/firewall.proto)
quill_message_library(app_firewall_enums_proto
  orvane/quill/firewall/application_firewall_enums.proto)
quill_message_library(app_firewall_proto orvane/quill/firewall/application_firewall.proto)
quill_message_library(ip_reputation_proto orvane/quill/firewall/ip_reputation_service.proto)

quill_rpc_library(ip_reputation_rpc orvane/quill/firewall/ip_reputation_service.proto)
