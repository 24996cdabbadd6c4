# The smart-NIC service.

quill_message_library(smartnic_proto orvane/quill/smartnic/smartnic.proto)

quill_rpc_library(smartnic_rpc orvane/quill/smartnic/smartnic.proto)
