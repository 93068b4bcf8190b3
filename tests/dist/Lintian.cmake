# cmake -DBUILD=<build folder> -DOUT=<folder> -P Lintian.cmake
# Makes the Debian package as `cpack -G DEB` does and lets lintian judge it:
# an error fails, warnings are shown. Without lintian the test is skipped.
find_program(LINTIAN lintian)
if(NOT LINTIAN)
  # The test's SKIP_REGULAR_EXPRESSION.
  message("lintian is not installed")
  return()
endif()
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND cpack -G DEB -B ${OUT} --config ${BUILD}/CPackConfig.cmake
  WORKING_DIRECTORY ${BUILD} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB _debs ${OUT}/*.deb)
list(LENGTH _debs _count)
if(NOT _count EQUAL 1)
  message(FATAL_ERROR "cpack made ${_count} packages in ${OUT}")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error --tag-display-limit 0 ${_debs}
  RESULT_VARIABLE _result OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
message("${_out}")
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "lintian found errors in ${_debs}")
endif()
