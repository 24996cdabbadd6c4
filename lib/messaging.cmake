# The envelopes between hosts and the management plane, and proxy information.

quill_message_library(messaging_proto
  orvane/quill/messaging/control_header_unified_messaging.proto
  orvane/quill/messaging/generic_unified_messaging.proto
  orvane/quill/messaging/messaging.proto)
quill_message_library(appinit_proto orvane/quill/messaging/appinit/mpa.proto)
quill_message_library(appl_proxy_info_proto orvane/quill/messaging/applproxyinfo.proto)
quill_message_library(sn_proxy_info_proto orvane/quill/messaging/snproxyinfo.proto)

quill_rpc_library(messaging_rpc orvane/quill/messaging/messaging.proto)
quill_rpc_library(sn_proxy_info_rpc orvane/quill/messaging/snproxyinfo.proto)
quill_rpc_library(appl_proxy_info_rpc orvane/quill/messaging/applproxyinfo.proto)
