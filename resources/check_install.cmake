# Stages a stripped install into a scratch folder through DESTDIR, as
# `make install` does, and checks that the program, its desktop and software-centre
# entries, its manual page and its icons land where a desktop looks for them, the
# program without its symbols.
file(REMOVE_RECURSE "${STAGE}")
set(ENV{DESTDIR} "${STAGE}")
execute_process(
    COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix /usr --strip
    RESULT_VARIABLE rc
    OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

set(missing "")
foreach(f bin/tessark
          share/applications/org.tessark.tessark.desktop
          share/metainfo/org.tessark.tessark.metainfo.xml
          share/man/man1/tessark.1.gz
          share/icons/hicolor/scalable/apps/tessark.svg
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

execute_process(COMMAND "${READELF}" -S "${STAGE}/usr/bin/tessark"
    OUTPUT_VARIABLE sections RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cannot read the sections of the installed program: ${rc}")
endif()
if(sections MATCHES "\\.symtab|\\.debug_")
    message(FATAL_ERROR "the installed program is not stripped")
endif()
file(REMOVE_RECURSE "${STAGE}")
