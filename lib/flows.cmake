# Guest context, flow records and network-operations statistics.

quill_message_library(tandrel_proto
  orvane/quill/tandrel/tandrel_context.proto
  orvane/quill/tandrel/tandrel_flow_metrics.proto
  orvane/quill/tandrel/tandrel_flows.proto)
quill_message_library(lirrak_proto
  orvane/quill/lirrak/lirrak.proto
  orvane/quill/lirrak/stat_msg.proto)
