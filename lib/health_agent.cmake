# The system health agent.

quill_message_library(sha_proto
  orvane/quill/sha/sha.proto
  orvane/quill/sha/health_metric_key.proto
  orvane/quill/sha/health_metric.proto
  orvane/quill/sha/agents_metrics.proto
  orvane/quill/sha/sha_pm_ts.proto)

quill_rpc_library(sha_rpc orvane/quill/sha/sha.proto)
