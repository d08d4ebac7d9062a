# he_check_layers(<name> MODULES <targets...>)
#   Holds the listed modules to their link order: each may include only headers of the modules
#   it links (itself, its link dependencies and theirs). Checked once at configure time, which
#   fails on a wrong include, and again by the target <name> before the modules compile whenever
#   one of their files changed, which fails the build. The check itself is CheckLayers.cmake.
#   A module folder is a folder under src/ whose CMakeLists.txt calls he_module; a header
#   belongs to the module of the longest module folder that its include path starts with.
#   Two listed modules that link each other (a circle, which static libraries allow) fail the
#   configure too.

# The modules whose headers `module` may include: itself, what it links, and what those link
# publicly, followed to the end.
function(_he_layers_allowed module out)
  set(allowed ${module})
  get_target_property(queue ${module} LINK_LIBRARIES)
  if(NOT queue)
    set(queue "")
  endif()
  while(queue)
    list(POP_FRONT queue dep)
    # A static library's private dependencies show up as $<LINK_ONLY:...>: linked, not included.
    if(dep MATCHES "^\\$<" OR NOT TARGET ${dep} OR dep IN_LIST allowed)
      continue()
    endif()
    list(APPEND allowed ${dep})
    get_target_property(more ${dep} INTERFACE_LINK_LIBRARIES)
    if(more)
      list(APPEND queue ${more})
    endif()
  endwhile()
  set(${out} "${allowed}" PARENT_SCOPE)
endfunction()

function(he_check_layers name)
  cmake_parse_arguments(ARG "" "" "MODULES" ${ARGN})
  set(root ${PROJECT_SOURCE_DIR}/src)
  set(script ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)

  set(data "set(LAYERS_ROOT \"${root}\")\n")
  set(folders "")
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${root}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file IN LISTS lists)
    file(STRINGS ${list_file} calls REGEX "^[ \t]*he_module\\([ \t]*[A-Za-z0-9_]+")
    foreach(call IN LISTS calls)
      string(REGEX REPLACE "^[ \t]*he_module\\([ \t]*([A-Za-z0-9_]+).*$" "\\1" target "${call}")
      get_filename_component(dir ${list_file} DIRECTORY)
      file(RELATIVE_PATH folder ${root} ${dir})
      list(APPEND folders ${folder})
      string(REPLACE "/" "_" key "${folder}")
      string(APPEND data "set(LAYERS_TARGET_${key} ${target})\n")
    endforeach()
  endforeach()
  string(APPEND data "set(LAYERS_FOLDERS \"${folders}\")\n")
  string(APPEND data "set(LAYERS_CHECKED \"${ARG_MODULES}\")\n")

  # Static libraries may link in a circle; these may not, or the includes could too.
  foreach(module IN LISTS ARG_MODULES)
    _he_layers_allowed(${module} allowed_${module})
  endforeach()
  foreach(module IN LISTS ARG_MODULES)
    foreach(other IN LISTS ARG_MODULES)
      if(NOT other STREQUAL module AND other IN_LIST allowed_${module} AND module IN_LIST allowed_${other})
        message(FATAL_ERROR "${name}: ${module} and ${other} link each other; dependencies must run one way")
      endif()
    endforeach()
  endforeach()

  set(sources "")
  foreach(module IN LISTS ARG_MODULES)
    get_target_property(dir ${module} SOURCE_DIR)
    file(RELATIVE_PATH folder ${root} ${dir})
    set(allowed "${allowed_${module}}")
    string(APPEND data "set(LAYERS_DIR_${module} \"${folder}\")\n")
    string(APPEND data "set(LAYERS_ALLOWED_${module} \"${allowed}\")\n")
    file(GLOB_RECURSE module_files CONFIGURE_DEPENDS ${dir}/*.h ${dir}/*.hpp ${dir}/*.inl ${dir}/*.cpp)
    list(APPEND sources ${module_files})
  endforeach()

  set(data_file ${CMAKE_CURRENT_BINARY_DIR}/${name}.cmake)
  file(CONFIGURE OUTPUT ${data_file} CONTENT "${data}" @ONLY)

  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYERS_DATA=${data_file} -P ${script} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${name}: includes against the module order, listed above")
  endif()

  list(JOIN ARG_MODULES " " module_names)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.stamp)
  add_custom_command(OUTPUT ${stamp}
                     COMMAND ${CMAKE_COMMAND} -DLAYERS_DATA=${data_file} -P ${script}
                     COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
                     DEPENDS ${script} ${data_file} ${sources}
                     COMMENT "Checking the includes of ${module_names} against their links"
                     VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${stamp})
  foreach(module IN LISTS ARG_MODULES)
    add_dependencies(${module} ${name})
  endforeach()
endfunction()
