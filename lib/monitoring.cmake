# Events, alarms, daemon health, uplink health checks and metrics collection.

quill_message_library(monitoring_proto
  orvane/quill/monitoring/monitoring_alarm_config.proto
  orvane/quill/monitoring/monitoring_alarm_context.proto
  orvane/quill/monitoring/monitoring_event_config.proto
  orvane/quill/monitoring/monitoring_event_readonly_config.proto
  orvane/quill/monitoring/monitoring_event_report.proto
  orvane/quill/monitoring/monitoring_receiver_config.proto
  orvane/quill/monitoring/monitoring_status_report.proto
  orvane/quill/monitoring/node_list.proto)
quill_message_library(daemon_health_proto orvane/quill/daemon/health.proto)
quill_message_library(daemon_monitoring_proto orvane/quill/daemon/monitoring.proto)
quill_message_library(metrics_proto orvane/quill/metrics/quill_metrics.proto)
quill_message_library(metrics_cli_proto orvane/quill/cli/metrics_cli.proto)
quill_message_library(healthcheck_proto orvane/quill/healthcheck/healthcheck.proto)
quill_message_library(monitoring_service_proto
  orvane/quill/monitoring/monitoring_client_library_service.proto
  orvane/quill/monitoring/monitoring_collector_service.proto
  orvane/quill/monitoring/monitoring_provider_service.proto)
quill_message_library(monitoring_messaging_proto
  orvane/quill/monitoring/monitoring_messaging_service.proto)

quill_rpc_library(monitoring_service_rpc
  orvane/quill/monitoring/monitoring_client_library_service.proto
  orvane/quill/monitoring/monitoring_collector_service.proto
  orvane/quill/monitoring/monitoring_provider_service.proto)
quill_rpc_library(agent_status_rpc orvane/quill/daemon/monitoring.proto)
quill_rpc_library(daemon_health_rpc orvane/quill/daemon/health.proto)
quill_rpc_library(metrics_collector_rpc orvane/quill/metrics/quill_metrics.proto)
quill_rpc_library(metrics_cli_rpc orvane/quill/cli/metrics_cli.proto)
quill_rpc_library(collector_rpc orvane/quill/monitoring/monitoring_messaging_service.proto)
quill_rpc_library(healthcheck_rpc orvane/quill/healthcheck/healthcheck.proto)
