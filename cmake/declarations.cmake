# The commands that lib/ declares libraries with, and what follows from the declarations: which
# library needs which, and an order in which they load. No target is made here; see libraries.cmake.
#
# A schema is named by its registered path. What is known is kept as facts about a subject:
#
#   all        LIBRARIES     every library; in load order once resolved
#   <library>  KIND          message or rpc
#              SCHEMAS       the files that it compiles or binds
#              NEEDS         every library below it, in load order
#   <schema>   FILE          where it is on disk
#              LIBRARY       the message library that holds it
#              IMPORTS       its imports, without protobuf's own
#              METHOD_TYPES  the request and response types of its services
#              RECORDS       for a generated file of operation records, the file that it mirrors
#   <.type>    SCHEMA        the file that declares this top-level message

function(quill_get variable subject fact)
  get_property(value GLOBAL PROPERTY "quill ${subject} ${fact}")
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

function(_quill_add subject fact)
  set_property(GLOBAL APPEND PROPERTY "quill ${subject} ${fact}" ${ARGN})
endfunction()

function(_quill_declare library kind)
  _quill_add(all DECLARED ${library})
  _quill_add(${library} KIND ${kind})
  _quill_add(${library} SCHEMAS ${ARGN})
endfunction()

# quill_message_library(<name> <schema>...): the message classes of the schemas.
function(quill_message_library library)
  _quill_declare(${library} message ${ARGN})
  foreach(schema IN LISTS ARGN)
    quill_get(holder ${schema} LIBRARY)
    if(holder)
      message(FATAL_ERROR "${schema} is in two libraries: ${holder} and ${library}")
    endif()
    _quill_add(${schema} LIBRARY ${library})
  endforeach()
endfunction()

# quill_rpc_library(<name> <schema>...): the stubs and service classes of the schemas' services.
function(quill_rpc_library library)
  _quill_declare(${library} rpc ${ARGN})
endfunction()

# quill_operation_library(<name> <message library>...): the operation records of the database
# records in those libraries, which are declared before it.
function(quill_operation_library library)
  set(schemas)
  foreach(record_library IN LISTS ARGN)
    quill_get(record_schemas ${record_library} SCHEMAS)
    foreach(records IN LISTS record_schemas)
      _quill_operation_schemas(schema ${records})
      _quill_add(${schema} RECORDS ${records})
      _quill_add(${schema} FILE ${QUILL_GENERATED_SCHEMA_DIR}/${schema})
      list(APPEND schemas ${schema})
    endforeach()
  endforeach()
  quill_message_library(${library} ${schemas})
endfunction()

# The given paths, each record file replaced by its file of operation records.
function(_quill_operation_schemas variable)
  list(TRANSFORM ARGN REPLACE /cairndb_schema_ /cairndb_ops_)
  set(${variable} "${ARGN}" PARENT_SCOPE)
endfunction()

# Has protoc describe the schemas, so that nothing depends on how their text is laid out.
function(_quill_read_schemas)
  set(descriptors ${CMAKE_CURRENT_BINARY_DIR}/schemas.pb)
  list(TRANSFORM QUILL_SCHEMA_DIRS PREPEND -I OUTPUT_VARIABLE search_path)
  execute_process(
    COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run_protoc ${Protobuf_PROTOC_EXECUTABLE}
            ${search_path} -o ${descriptors} ${ARGN}
    COMMAND_ERROR_IS_FATAL ANY)
  execute_process(
    COMMAND ${Protobuf_PROTOC_EXECUTABLE} --decode=google.protobuf.FileDescriptorSet
            google/protobuf/descriptor.proto
    INPUT_FILE ${descriptors} OUTPUT_FILE ${descriptors}.txt
    COMMAND_ERROR_IS_FATAL ANY)

  # The indentation tells how deep a line of the description lies.
  file(STRINGS ${descriptors}.txt lines
       REGEX "^  (name:|package:|dependency:|[a-z_]+ {|  name:|    (in|out)put_type:)")
  foreach(line IN LISTS lines)
    if(line MATCHES "^  name: \"(.*)\"")
      set(schema ${CMAKE_MATCH_1})
      set(package "")
    elseif(line MATCHES "^  package: \"(.*)\"")
      set(package .${CMAKE_MATCH_1})
    elseif(line MATCHES "^  dependency: \"google/protobuf/")
      # Part of the protobuf runtime.
    elseif(line MATCHES "^  dependency: \"(.*)\"")
      _quill_add(${schema} IMPORTS ${CMAKE_MATCH_1})
    elseif(line MATCHES "^  ([a-z_]+) {")
      set(declaration ${CMAKE_MATCH_1})
    elseif(declaration STREQUAL "message_type" AND line MATCHES "^    name: \"(.*)\"")
      _quill_add(${package}.${CMAKE_MATCH_1} SCHEMA ${schema})
    elseif(line MATCHES "put_type: \"(.*)\"")
      _quill_add(${schema} METHOD_TYPES ${CMAKE_MATCH_1})
    endif()
  endforeach()
endfunction()

# The schemas that `library` uses on behalf of `schema`.
function(_quill_used_schemas variable library schema)
  quill_get(file ${schema} FILE)
  if(NOT file)
    message(FATAL_ERROR "${schema} does not exist, but ${library} lists it")
  endif()

  quill_get(kind ${library} KIND)
  if(kind STREQUAL "message")
    quill_get(used ${schema} IMPORTS)
  else()
    quill_get(types ${schema} METHOD_TYPES)
    if(NOT types)
      message(FATAL_ERROR "${schema} declares no service for ${library} to bind")
    endif()
    set(used)
    foreach(type IN LISTS types)
      # A nested type is found through the message around it.
      set(home)
      while(NOT home AND NOT type STREQUAL "")
        quill_get(home ${type} SCHEMA)
        string(REGEX REPLACE "\\.[^.]*$" "" type ${type})
      endwhile()
      list(APPEND used ${home})
    endforeach()
  endif()
  set(${variable} "${used}" PARENT_SCOPE)
endfunction()

# Appends `library` to the load order, after all that it needs. ARGN is the libraries that led here.
function(_quill_resolve_library library)
  quill_get(resolved all LIBRARIES)
  if(library IN_LIST resolved)
    return()
  elseif(library IN_LIST ARGN)
    list(JOIN ARGN " -> " path)
    message(FATAL_ERROR "Libraries import each other: ${path} -> ${library}")
  endif()

  set(needs)
  quill_get(schemas ${library} SCHEMAS)
  foreach(schema IN LISTS schemas)
    _quill_used_schemas(used_schemas ${library} ${schema})
    foreach(used IN LISTS used_schemas)
      quill_get(holder ${used} LIBRARY)
      if(NOT holder STREQUAL library AND NOT holder IN_LIST needs)
        _quill_resolve_library(${holder} ${ARGN} ${library})
        quill_get(below ${holder} NEEDS)
        list(APPEND needs ${below} ${holder})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES needs)
  _quill_add(${library} NEEDS ${needs})
  _quill_add(all LIBRARIES ${library})
endfunction()

# quill_resolve(<file>...): checks the declarations against the schema files found under
# QUILL_SCHEMA_DIRS, and derives the remaining facts.
function(quill_resolve)
  foreach(file IN LISTS ARGN)
    foreach(directory IN LISTS QUILL_SCHEMA_DIRS)
      cmake_path(IS_PREFIX directory ${file} found)
      if(found)
        file(RELATIVE_PATH schema ${directory} ${file})
      endif()
    endforeach()
    quill_get(holder ${schema} LIBRARY)
    if(NOT holder)
      message(FATAL_ERROR "${schema} is in no library: list it in a file under lib/")
    endif()
    _quill_add(${schema} FILE ${file})
  endforeach()
  _quill_read_schemas(${ARGN})

  quill_get(libraries all DECLARED)
  foreach(library IN LISTS libraries)
    quill_get(schemas ${library} SCHEMAS)
    foreach(schema IN LISTS schemas)
      quill_get(records ${schema} RECORDS)
      if(records)
        quill_get(imports ${records} IMPORTS)
        _quill_operation_schemas(imports ${imports})
        _quill_add(${schema} IMPORTS ${imports})
      endif()
    endforeach()
  endforeach()

  foreach(library IN LISTS libraries)
    _quill_resolve_library(${library})
  endforeach()
endfunction()
