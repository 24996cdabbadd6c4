# How a declared library is generated, compiled and linked.

# Makes a library target available as Quill::<target>, in this build and once installed.
function(quill_publish target)
  add_library(Quill::${target} ALIAS ${target})
  install(TARGETS ${target} EXPORT QuillTargets INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endfunction()

# The files of the given schemas and of all that they import, directly or not.
function(_quill_files_read variable)
  set(pending ${ARGN})
  set(files)
  while(pending)
    list(POP_FRONT pending schema)
    quill_get(file ${schema} FILE)
    if(NOT file IN_LIST files)
      list(APPEND files ${file})
      quill_get(imports ${schema} IMPORTS)
      list(APPEND pending ${imports})
    endif()
  endwhile()
  set(${variable} ${files} PARENT_SCOPE)
endfunction()

# A build step that runs the protoc plugin target PLUGIN over SCHEMAS and has it write into
# DIRECTORY. FLAGS come before the plugin's. DEPENDS names any file that is read but is in no library.
function(quill_run_protoc)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "PLUGIN;DIRECTORY" "SCHEMAS;OUTPUT;FLAGS;DEPENDS")
  _quill_files_read(files ${arg_SCHEMAS})
  set(search_path ${QUILL_SCHEMA_DIRS} ${QUILL_GENERATED_SCHEMA_DIR})
  list(TRANSFORM search_path PREPEND -I)
  file(MAKE_DIRECTORY ${arg_DIRECTORY})
  list(GET arg_OUTPUT 0 first_output)
  cmake_path(GET first_output FILENAME first_output)
  add_custom_command(
    OUTPUT ${arg_OUTPUT}
    COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_protoc ${Protobuf_PROTOC_EXECUTABLE}
            ${search_path} ${arg_FLAGS} --plugin=protoc-gen-quill=$<TARGET_FILE:${arg_PLUGIN}>
            --quill_out=${arg_DIRECTORY} ${arg_SCHEMAS}
    DEPENDS ${files} ${arg_DEPENDS} ${arg_PLUGIN} ${Protobuf_PROTOC_EXECUTABLE}
    COMMENT "Running ${arg_PLUGIN} for ${first_output}"
    VERBATIM)
endfunction()

# Writes the given files of operation records. The plugin sees every schema of the records' folder
# at once, so that it finds any name that collides; only the files that changed are then replaced.
function(_quill_generate_operation_schemas)
  cmake_path(GET ARGV0 PARENT_PATH folder)
  list(GET QUILL_SCHEMA_DIRS 0 root)
  file(GLOB neighbours RELATIVE ${root} ${root}/${folder}/*.proto)
  set(staging ${CMAKE_CURRENT_BINARY_DIR}/operation_records)
  list(TRANSFORM ARGN PREPEND ${staging}/ OUTPUT_VARIABLE staged)
  quill_run_protoc(
    PLUGIN operation_records_plugin SCHEMAS ${neighbours} DIRECTORY ${staging} OUTPUT ${staged})
  foreach(schema IN LISTS ARGN)
    quill_get(file ${schema} FILE)
    add_custom_command(
      OUTPUT ${file}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${staging}/${schema} ${file}
      DEPENDS ${staging}/${schema}
      COMMENT "Updating ${schema}"
      VERBATIM)
  endforeach()
endfunction()

# Generates the C++ of `library` and sets `variable` to its files.
function(_quill_generate_code variable library)
  quill_get(kind ${library} KIND)
  quill_get(schemas ${library} SCHEMAS)
  if(kind STREQUAL "message")
    set(suffix pb)
    set(generator PLUGIN entry_points_plugin FLAGS --cpp_out=${QUILL_GENERATED_CODE_DIR})
  else()
    set(suffix rpc)
    set(generator PLUGIN bindings_plugin)
  endif()

  list(GET schemas 0 first)
  quill_get(records ${first} RECORDS)
  if(records)
    _quill_generate_operation_schemas(${schemas})
  endif()

  set(sources)
  foreach(schema IN LISTS schemas)
    string(REGEX REPLACE "proto$" ${suffix} stem ${QUILL_GENERATED_CODE_DIR}/${schema})
    quill_run_protoc(${generator} SCHEMAS ${schema} DIRECTORY ${QUILL_GENERATED_CODE_DIR}
                     OUTPUT ${stem}.h ${stem}.cc)
    list(APPEND sources ${stem}.h ${stem}.cc)

    cmake_path(GET schema PARENT_PATH folder)
    install(FILES ${stem}.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${folder})
    if(kind STREQUAL "message")
      quill_get(file ${schema} FILE)
      install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/quill/schema/${folder})
    endif()
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

function(_quill_add_library library)
  quill_get(kind ${library} KIND)
  quill_get(needs ${library} NEEDS)

  # Generating is a target of its own, so that compiling waits for headers and not for libraries.
  _quill_generate_code(sources ${library})
  add_custom_target(${library}_code DEPENDS ${sources})
  foreach(needed IN LISTS needs)
    add_dependencies(${library}_code ${needed}_code)
  endforeach()

  # The shared library itself. Programs link the target named after the library, below.
  set(binary ${library}_shared)
  add_library(${binary} SHARED ${sources})
  set_target_properties(${binary} PROPERTIES OUTPUT_NAME ${library})
  add_dependencies(${binary} ${library}_code)
  install(TARGETS ${binary} EXPORT QuillTargets)
  target_include_directories(${binary} PRIVATE ${QUILL_GENERATED_CODE_DIR})
  target_include_directories(${binary} SYSTEM PRIVATE ${Protobuf_INCLUDE_DIRS})
  target_compile_features(${binary} PRIVATE cxx_std_17)
  # Without NDEBUG, protobuf's code checks strings for UTF-8 and logs what it finds.
  target_compile_definitions(${binary} PRIVATE NDEBUG)
  # Direct calls, within the library and out of it. -O3 and link-time optimisation are no faster at
  # coding, and change what is exported.
  target_compile_options(${binary} PRIVATE -fno-semantic-interposition -fno-plt)

  # The library itself names only the system's C libraries and is bound at load: all else comes from
  # what the process has loaded before. It stays loaded once it is, since protobuf keeps pointers
  # into it for as long as the process runs.
  target_link_options(${binary} PRIVATE
    -nodefaultlibs LINKER:-z,now,-z,relro,-z,nodelete,--as-needed,-Bsymbolic-functions)
  target_link_libraries(${binary} PRIVATE m c gcc_s gcc)
  if(kind STREQUAL "rpc")
    target_link_libraries(${binary} PRIVATE Boost::headers)
    target_include_directories(${binary} PRIVATE
      $<TARGET_PROPERTY:quill_rpc_framework,INTERFACE_INCLUDE_DIRECTORIES>)
  endif()

  # So a program that links it has to name all that. Loading a library registers its schemas, which
  # a link with --as-needed must not undo because the program calls nothing in it by name; the
  # feature QUILL_KEEP, which the package defines, keeps the libraries of the family and leaves the
  # rest of the program's link alone.
  add_library(${library} INTERFACE)
  quill_publish(${library})
  target_link_libraries(${library} INTERFACE
    "$<LINK_LIBRARY:QUILL_KEEP,$<TARGET_NAME:${binary}>>" ${needs} protobuf::libprotobuf)
  target_include_directories(${library} INTERFACE $<BUILD_INTERFACE:${QUILL_GENERATED_CODE_DIR}>)
  target_compile_features(${library} INTERFACE cxx_std_17)
  if(kind STREQUAL "rpc")
    target_link_libraries(${library} INTERFACE quill_rpc_framework)
  endif()
endfunction()

# One line for each library, in load order: its file, a colon, and the files to load before it.
# The libraries in `first` name what they need themselves, so their lines come first and list
# nothing.
function(_quill_write_load_order first)
  set(text "")
  foreach(library IN LISTS first)
    string(APPEND text "$<TARGET_FILE_NAME:${library}>:\n")
  endforeach()
  foreach(library IN LISTS ARGN)
    quill_get(needs ${library} NEEDS)
    list(TRANSFORM needs REPLACE ".+" " lib\\0.so")
    string(APPEND text "lib${library}.so:" ${needs} "\n")
  endforeach()
  file(GENERATE OUTPUT ${QUILL_LOAD_ORDER_FILE} CONTENT "${text}")
  install(FILES ${QUILL_LOAD_ORDER_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

# Makes a target of every declared library, and the target `libraries` for all of them and for the
# shared libraries named after FIRST, which load by themselves and head the load order.
function(quill_add_declared_libraries)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "FIRST")
  list(TRANSFORM QUILL_SCHEMA_DIRS APPEND /*.proto OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
  # An edit may have changed a schema's imports.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files})
  quill_resolve(${files})

  quill_get(libraries all LIBRARIES)
  foreach(library IN LISTS libraries)
    _quill_add_library(${library})
  endforeach()
  _quill_write_load_order("${arg_FIRST}" ${libraries})
  add_custom_target(libraries)
  list(TRANSFORM libraries APPEND _shared)
  add_dependencies(libraries ${arg_FIRST} ${libraries})
endfunction()
