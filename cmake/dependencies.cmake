# What the libraries and their users need. The installed package reads this file too.

# Generated code works only with the protobuf release that it was generated for.
find_package(Protobuf 3.21 EXACT REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(Threads REQUIRED)

# Links a library even where nothing calls it by name, also in a link with --as-needed: a program
# may use a library of the family only for the schemas that it registers when it is loaded.
set(CMAKE_LINK_LIBRARY_USING_QUILL_KEEP
    "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_QUILL_KEEP_SUPPORTED TRUE)
