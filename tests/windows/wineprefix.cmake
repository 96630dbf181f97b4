# Makes the Wine prefix the tests run in, once: wineboot sets it up in about
# ten seconds; later runs find it made.
if(EXISTS "${PREFIX}/system.reg")
  return()
endif()
if(NOT WINE)
  message(FATAL_ERROR "no Wine loader: install wine64 (scripts/test-windows.sh does)")
endif()
execute_process(COMMAND "${WINE}" wineboot --init RESULT_VARIABLE result)
# The registry is on the disk once the server has ended.
get_filename_component(folder "${WINE}" DIRECTORY)
find_program(WINESERVER NAMES wineserver wineserver64 PATHS "${folder}" /usr/lib/wine NO_DEFAULT_PATH)
if(WINESERVER)
  execute_process(COMMAND "${WINESERVER}" -w)
endif()
if(NOT result EQUAL 0 OR NOT EXISTS "${PREFIX}/system.reg")
  message(FATAL_ERROR "wineboot could not make the prefix ${PREFIX} (${result})")
endif()
message(STATUS "Wine prefix made: ${PREFIX}")
