# What the libraries and their users need. The installed package reads this file too.

# Generated code works only with the protobuf release that it was generated for.
find_package(Protobuf 3.21 EXACT REQUIRED)
# Only the RPC targets need Boost's headers. The installed package asks for them without insisting,
# so that a project that uses message libraries only does without them.
if(_quill_boost_optional)
  find_package(Boost 1.74 QUIET)
  if(NOT Boost_FOUND)
    message(STATUS "Boost 1.74 or later not found: Quill's RPC targets need its headers")
  endif()
else()
  find_package(Boost 1.74 REQUIRED)
endif()
find_package(Threads REQUIRED)

# Links a library even where nothing calls it by name, also in a link with --as-needed: a program
# may use a library of the family only for the schemas that it registers when it is loaded.
set(CMAKE_LINK_LIBRARY_USING_QUILL_KEEP
    "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_QUILL_KEEP_SUPPORTED TRUE)
