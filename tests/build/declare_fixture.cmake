# Resolves DECLARATIONS, commands separated by two blanks, over schemas in the working directory.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/declarations.cmake)

set(QUILL_SCHEMA_DIRS ${CMAKE_CURRENT_BINARY_DIR})

# schema(<name> <import>...): writes <name>.proto.
macro(schema name)
  file(WRITE ${name}.proto "syntax = 'proto2';\n")
  foreach(import ${ARGN})
    file(APPEND ${name}.proto "import '${import}.proto';\n")
  endforeach()
  list(APPEND files ${QUILL_SCHEMA_DIRS}/${name}.proto)
endmacro()

string(REPLACE "  " "\n" DECLARATIONS "${DECLARATIONS}")
cmake_language(EVAL CODE "${DECLARATIONS}")
quill_resolve(${files})
