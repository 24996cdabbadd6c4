# Configures SOURCE_DIR against a Boost package whose headers are not in a folder that the compiler
# searches by itself, and checks that every RPC library is compiled with them.
cmake_minimum_required(VERSION 3.25)

set(boost ${CMAKE_CURRENT_BINARY_DIR}/boost)
file(REMOVE_RECURSE ${boost} build)
file(MAKE_DIRECTORY ${boost}/include)
file(CREATE_LINK /usr/include/boost ${boost}/include/boost SYMBOLIC)
file(WRITE ${boost}/BoostConfigVersion.cmake
  "set(PACKAGE_VERSION 1.74.0)\nset(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
file(WRITE ${boost}/BoostConfig.cmake "
add_library(Boost::headers INTERFACE IMPORTED)
set_target_properties(Boost::headers PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${boost}/include)
")

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B build -G Ninja -DBUILD_TESTING=OFF
          -DBoost_DIR=${boost} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

file(READ build/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(checked 0)
foreach(index RANGE ${last})
  string(JSON file GET "${commands}" ${index} file)
  if(NOT file MATCHES "\\.rpc\\.cc$")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  string(JSON command GET "${commands}" ${index} command)
  if(NOT command MATCHES " -isystem ${boost}/include ")
    message(FATAL_ERROR "${file} is compiled without Boost's headers:\n${command}")
  endif()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "No RPC library was found to check")
endif()
message(STATUS "${checked} files of RPC libraries take Boost from its package")
