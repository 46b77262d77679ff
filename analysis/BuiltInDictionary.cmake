# The word dictionary comes from Debian's python3-jieba: its word list and the tables of its
# unknown-word model are turned into a compact array compiled into the program, by a Python
# script rather than a program of ours, so that a cross-build needs nothing it cannot run.
#
# queyu_add_built_in_dictionary(OUTPUT) adds the command that makes the source OUTPUT, for a
# target of the calling folder (the analysis library, or the fuzz build's copy of it).
function(queyu_add_built_in_dictionary output)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    find_path(QUEYU_JIEBA_DIR NAMES dict.txt finalseg/prob_emit.py
        PATHS /usr/lib/python3/dist-packages/jieba /usr/share/python3/dist-packages/jieba
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
        DOC "Folder of Debian's python3-jieba (jieba/dict.txt and jieba/finalseg/)")
    if(NOT QUEYU_JIEBA_DIR)
        message(FATAL_ERROR
            "jieba's dictionary was not found: install the Debian package python3-jieba")
    endif()
    set(script "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/make_dictionary.py")
    add_custom_command(OUTPUT "${output}"
        COMMAND Python3::Interpreter "${script}"
            "${QUEYU_JIEBA_DIR}/dict.txt" "${QUEYU_JIEBA_DIR}/finalseg" "${output}"
        DEPENDS "${script}" "${QUEYU_JIEBA_DIR}/dict.txt"
            "${QUEYU_JIEBA_DIR}/finalseg/prob_start.py" "${QUEYU_JIEBA_DIR}/finalseg/prob_trans.py"
            "${QUEYU_JIEBA_DIR}/finalseg/prob_emit.py"
        COMMENT "Making the word dictionary from python3-jieba"
        VERBATIM)
endfunction()
