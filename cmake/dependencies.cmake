# What the libraries and their users need. The installed package reads this file too.

# Generated code works only with the protobuf release that it was generated for.
find_package(Protobuf 3.21 EXACT REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(Threads REQUIRED)
