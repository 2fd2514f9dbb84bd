# Stages an install into a scratch folder through DESTDIR, as packagers do,
# and checks that the program, its desktop entry and its icon land where a
# desktop looks for them.
file(REMOVE_RECURSE "${STAGE}")
set(ENV{DESTDIR} "${STAGE}")
execute_process(
    COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr
    RESULT_VARIABLE rc
    OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(missing "")
foreach(f bin/tessark
          share/applications/tessark.desktop
          share/icons/hicolor/32x32/apps/tessark.png)
    if(NOT EXISTS "${STAGE}/usr/${f}")
        list(APPEND missing "${f}")
    endif()
endforeach()
execute_process(COMMAND test -x "${STAGE}/usr/bin/tessark" RESULT_VARIABLE not_exec)
if(NOT not_exec EQUAL 0)
    list(APPEND missing "bin/tessark (not executable)")
endif()
if(missing)
    message(FATAL_ERROR "not installed under ${STAGE}/usr: ${missing}")
endif()
file(REMOVE_RECURSE "${STAGE}")
