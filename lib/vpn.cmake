# IPsec VPN and certificate checks.

quill_message_library(ipsec_common_proto orvane/quill/vpn/ipsec/ipsec_common.proto)
quill_message_library(ipsec_config_proto orvane/quill/vpn/ipsec/ipsec_config.proto)
quill_message_library(certificate_proto orvane/quill/certificate/certificate_service.proto)

quill_rpc_library(certificate_rpc orvane/quill/certificate/certificate_service.proto)
