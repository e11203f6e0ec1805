# Gives a library an include root that holds only its own paths, so that a file that includes a header
# of a library it does not link fails to compile rather than build by luck. Each path (a folder or a
# file, relative to the source tree) is linked under a folder of the build tree that only this library
# exports; includes keep their full names ("platform/system/system.h").
#
#   bevometro_include_root(bevometro_core core)
function(bevometro_include_root target)
    set(root ${PROJECT_BINARY_DIR}/include-roots/${target})
    foreach(path ${ARGN})
        get_filename_component(parent ${root}/${path} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()
