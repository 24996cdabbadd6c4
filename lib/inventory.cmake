# Host inventory discovery and service-fabric commands.

quill_message_library(ida_proto orvane/quill/ida/inventory_discovery_message.proto)
quill_message_library(sfhc_proto orvane/quill/sfhc/service_fabric_message.proto)

quill_rpc_library(ida_rpc orvane/quill/ida/inventory_discovery_message.proto)
quill_rpc_library(sfhc_rpc orvane/quill/sfhc/service_fabric_message.proto)
