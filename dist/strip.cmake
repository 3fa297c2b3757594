# Run by CPack on its staging folder before it packs: strips the programs and the modules the way
# Debian's dh_strip does (debug symbols and the compiler's .comment and .note sections go; a
# module keeps the symbols it is loaded by).
find_program(STRIP_COMMAND strip REQUIRED)
set(prefix "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
file(GLOB programs "${prefix}/bin/*")
file(GLOB modules "${prefix}/lib/vantorel/modules/*.so")
if(NOT programs OR NOT modules)
  message(FATAL_ERROR "no programs or no modules to strip in ${prefix}")
endif()
foreach(program IN LISTS programs)
  execute_process(
    COMMAND ${STRIP_COMMAND} --remove-section=.comment --remove-section=.note ${program}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
foreach(module IN LISTS modules)
  execute_process(
    COMMAND ${STRIP_COMMAND} --remove-section=.comment --remove-section=.note --strip-unneeded
            ${module}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
