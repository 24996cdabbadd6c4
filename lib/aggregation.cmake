# The aggregation service: status and statistics from hosts and edge nodes.

quill_message_library(agg_common_types_proto orvane/quill/agg_service/agg_svc_common_types.proto)
quill_message_library(agg_l3_proto orvane/quill/agg_service/l3/agg_svc_l3_msg.proto)
quill_message_library(agg_logical_switch_proto
  orvane/quill/agg_service/l2/agg_svc_logical_switch_msg.proto)
quill_message_library(agg_lb_proto orvane/quill/agg_service/l4l7/agg_svc_lb.proto)
quill_message_library(agg_dhcp_proto orvane/quill/agg_service/l4l7/agg_svc_dhcp.proto)
quill_message_library(agg_lcp_agents_proto
  orvane/quill/agg_service/agent/agg_svc_lcp_agents_msg.proto)
quill_message_library(agg_dnsforwarder_proto
  orvane/quill/agg_service/l4l7/agg_svc_dnsforwarder.proto)
quill_message_library(agg_logical_port_proto orvane/quill/agg_service/l2/logical_port.proto)
quill_message_library(agg_bridging_proto orvane/quill/agg_service/l2/agg_svc_bridging_msg.proto)
quill_message_library(agg_simple_l2_proto orvane/quill/agg_service/simple/simple_l2.proto)
quill_message_library(agg_mdproxy_proto orvane/quill/agg_service/l4l7/agg_svc_mdproxy.proto)
quill_message_library(fabric_install_status_proto
  orvane/quill/agg_service/fabric_install_status.proto)
quill_message_library(agg_service_proto orvane/quill/agg_service/messaging/agg_service.proto)
quill_message_library(transport_node_status_proto
  orvane/quill/agg_service/transport_node_status.proto)
quill_message_library(edge_dp_status_proto orvane/quill/edge/aggsvc_dp_messages.proto)
quill_message_library(host_node_status_proto orvane/quill/agg_service/node/host_node_status.proto)
quill_message_library(agg_vpn_proto orvane/quill/agg_service/vpn/agg_svc_vpn.proto)
quill_message_library(agg_status_tables_proto
  orvane/quill/agg_service/status/agg_service_status_delvar_tables.proto)
quill_message_library(agg_rpc_service_proto
  orvane/quill/agg_service/messaging/agg_rpc_service.proto)

quill_rpc_library(agg_service_rpc orvane/quill/agg_service/messaging/agg_rpc_service.proto)
