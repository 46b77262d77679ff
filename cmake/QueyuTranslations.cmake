# Compiles the program's .ts translations with the build machine's own lrelease (Debian's
# qt6-l10n-tools), for the Linux and the Windows build alike, and carries the .qm files in
# target's resources as :/i18n/<name>.qm.
#   queyu_add_translations(<target> <resource-name> <ts-file>...)
find_program(QUEYU_LRELEASE lrelease
    HINTS "${QT_HOST_PATH}/lib/qt6/bin" "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}" /usr/lib/qt6/bin
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)

function(queyu_add_translations target resource)
    set(qms)
    foreach(ts IN LISTS ARGN)
        get_filename_component(name "${ts}" NAME_WE)
        set(qm "${CMAKE_CURRENT_BINARY_DIR}/i18n/${name}.qm")
        add_custom_command(OUTPUT "${qm}"
            COMMAND "${QUEYU_LRELEASE}" -silent "${ts}" -qm "${qm}"
            DEPENDS "${ts}"
            COMMENT "Compiling the translation ${name}"
            VERBATIM)
        list(APPEND qms "${qm}")
    endforeach()
    qt_add_resources(${target} ${resource}
        PREFIX /i18n
        BASE "${CMAKE_CURRENT_BINARY_DIR}/i18n"
        FILES ${qms})
endfunction()
