# cmake -DROOT=<folder> -DBUILD=<build folder> -P InstallInto.cmake
# A fresh tree each time, so a file no longer installed does not linger.
file(REMOVE_RECURSE ${ROOT})
set(ENV{DESTDIR} ${ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
