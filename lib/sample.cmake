# A sample feature area, with the envelopes and services that every area has.

quill_message_library(customer_proto
  orvane/quill/customer/vertical_template.proto
  orvane/quill/customer/customer_service.proto)

quill_rpc_library(customer_rpc orvane/quill/customer/customer_service.proto)
