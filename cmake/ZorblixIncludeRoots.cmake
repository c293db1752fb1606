# zorblix_include_root(target BASE base PATHS path...): gives a library target an include root
# that holds only its own folders, so that a header of a higher layer (or of a target it does not
# link) is not found and an include of it fails the build.
#
# The root is a folder of the build tree with one link per PATH, each naming BASE/PATH of the
# source tree under its spelling PATH (`engine/base`, `qvos/core`, `game/board`, ...). The root is
# PUBLIC, so a target sees its own folders and those of everything it links, and nothing else.
function(zorblix_include_root target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "BASE" "PATHS")
  set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
  # Start from an empty root; the links go first, so that nothing is removed through them.
  file(GLOB_RECURSE old LIST_DIRECTORIES true ${root}/*)
  foreach(entry IN LISTS old)
    if(IS_SYMLINK ${entry})
      file(REMOVE ${entry})
    endif()
  endforeach()
  file(REMOVE_RECURSE ${root})
  foreach(path IN LISTS ARG_PATHS)
    set(link ${root}/${path})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    cmake_path(APPEND PROJECT_SOURCE_DIR ${ARG_BASE} ${path} OUTPUT_VARIABLE source)
    cmake_path(NORMAL_PATH source)
    file(CREATE_LINK ${source} ${link} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
endfunction()
