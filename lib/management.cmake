# Platform management, support bundles, command-line services and the handshake.

quill_message_library(platform_management_proto
  orvane/quill/platform_management/audit_log.proto
  orvane/quill/platform_management/central_api.proto
  orvane/quill/platform_management/central_cli.proto
  orvane/quill/platform_management/common.proto
  orvane/quill/platform_management/platform_client_services.proto)
quill_message_library(support_bundle_proto orvane/quill/support_bundle/support_bundle.proto)
quill_message_library(proxy_cli_proto orvane/quill/cli/quill_proxy_cli.proto)
quill_message_library(handshake_proto orvane/quill/handshake/version_mastership_handshake.proto)
quill_message_library(net_cli_proto orvane/quill/net/net_cli.proto)
quill_message_library(rpc_cli_proto orvane/quill/rpc/rpc_cli.proto)

quill_rpc_library(proxy_cli_rpc orvane/quill/cli/quill_proxy_cli.proto)
quill_rpc_library(support_bundle_rpc orvane/quill/support_bundle/support_bundle.proto)
quill_rpc_library(handshake_rpc orvane/quill/handshake/version_mastership_handshake.proto)
quill_rpc_library(rpc_cli_rpc orvane/quill/rpc/rpc_cli.proto)
quill_rpc_library(platform_management_rpc
  orvane/quill/platform_management/platform_client_services.proto)
