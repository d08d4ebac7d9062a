# cmake -DLAYERS_DATA=<file> -P CheckLayers.cmake
#
# Checks that each listed module includes only headers of modules it links: its own, those of
# its link dependencies and theirs. An include is judged by the module folder that holds the
# header (the longest module folder its path starts with); headers outside every module folder
# (the standard library, third-party packages) are not judged. Fails with one line per include
# that runs the wrong way.
#
# The data file, written by he_check_layers (ModuleLayers.cmake), sets:
#   LAYERS_ROOT                the folder that include paths start from (src/)
#   LAYERS_FOLDERS             every module folder, relative to LAYERS_ROOT
#   LAYERS_TARGET_<folder>     the module made from that folder ('/' in <folder> as '_')
#   LAYERS_CHECKED             the modules to check
#   LAYERS_DIR_<module>        the folder of a checked module
#   LAYERS_ALLOWED_<module>    the modules whose headers it may include (itself among them)

if(NOT LAYERS_DATA)
  message(FATAL_ERROR "CheckLayers: LAYERS_DATA is not set")
endif()
include(${LAYERS_DATA})

# Longest folders first, so that the first folder that prefixes a path is its owner.
set(by_length "")
foreach(folder IN LISTS LAYERS_FOLDERS)
  string(LENGTH "${folder}" len)
  math(EXPR key "10000 - ${len}")  # four digits for any folder name, so they sort as text
  list(APPEND by_length "${key}|${folder}")
endforeach()
list(SORT by_length)
set(folders "")
foreach(entry IN LISTS by_length)
  string(REGEX REPLACE "^[0-9]+\\|" "" folder "${entry}")
  list(APPEND folders "${folder}")
endforeach()

set(errors "")
foreach(module IN LISTS LAYERS_CHECKED)
  set(dir "${LAYERS_DIR_${module}}")
  file(GLOB_RECURSE files LIST_DIRECTORIES false "${LAYERS_ROOT}/${dir}/*.h" "${LAYERS_ROOT}/${dir}/*.hpp"
       "${LAYERS_ROOT}/${dir}/*.inl" "${LAYERS_ROOT}/${dir}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    # Files of a module folder nested inside this one belong to that module.
    file(RELATIVE_PATH rel "${LAYERS_ROOT}" "${file}")
    set(file_owner "")
    foreach(folder IN LISTS folders)
      string(FIND "${rel}" "${folder}/" at)
      if(at EQUAL 0)
        set(file_owner "${folder}")
        break()
      endif()
    endforeach()
    if(NOT file_owner STREQUAL dir)
      continue()
    endif()

    # Quoted and angled: src/ is on the include path, so both reach our headers.
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" header "${line}")
      set(owner "")
      foreach(folder IN LISTS folders)
        string(FIND "${header}" "${folder}/" at)
        if(at EQUAL 0)
          set(owner "${folder}")
          break()
        endif()
      endforeach()
      if(owner STREQUAL "")
        continue()
      endif()
      string(REPLACE "/" "_" key "${owner}")
      set(owner_module "${LAYERS_TARGET_${key}}")
      list(FIND LAYERS_ALLOWED_${module} "${owner_module}" allowed)
      if(allowed EQUAL -1)
        list(APPEND errors "${rel}: ${module} includes \"${header}\" of ${owner_module}, which it does not link")
      endif()
    endforeach()
  endforeach()
endforeach()

if(errors)
  list(LENGTH errors count)
  list(JOIN errors "\n  " lines)
  message(FATAL_ERROR "${count} include(s) against the module order:\n  ${lines}\n"
                      "A module may include only headers of the modules it links (see docs/ARCHITECTURE.md).")
endif()
