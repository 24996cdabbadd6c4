# Stand-ins for the schemas that the platform supplies (platform/schema), one library each so that a
# host can put its own in their place, and the binding of the one service among them.

quill_message_library(cairndb_common_proto orvane/quill/cairndb/cairndb_common.proto)
quill_message_library(tarn_options_proto tarndb/runtime/tarn_options.proto)
quill_message_library(vtep_actions_proto orvane/quill/switching/vtep_actions.proto)
quill_message_library(net_proxy_proto orvane/quill/net/net_proxy.proto)

quill_rpc_library(net_proxy_rpc orvane/quill/net/net_proxy.proto)
