# What edge nodes are configured with: DHCP, metadata proxy, DNS and load balancing.

quill_message_library(edge_services_proto orvane/quill/edge_services/edge_services_config.proto)
