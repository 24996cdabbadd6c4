# Packet tracing, live traffic analysis and packet capture.

quill_message_library(hapsel_proto orvane/quill/hapsel/hapsel.proto)
quill_message_library(hapsel_services_proto orvane/quill/hapsel/hapsel_services.proto)
quill_message_library(mordane_proto orvane/quill/mordane/mordane.proto)
quill_message_library(mordane_services_proto orvane/quill/mordane/mordane_services.proto)
quill_message_library(pktcap_proto orvane/quill/packetcapture/pktcapcli.proto)

quill_rpc_library(hapsel_rpc orvane/quill/hapsel/hapsel_services.proto)
quill_rpc_library(mordane_rpc orvane/quill/mordane/mordane_services.proto)
quill_rpc_library(pktcap_rpc orvane/quill/packetcapture/pktcapcli.proto)
