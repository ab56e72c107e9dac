# morvel_export_headers(TARGET HEADER...): the target's own files include from the top of the tree,
# but its users see only the headers named (paths from the top of the tree). They are linked into
# a folder of the target's own in the build tree, which becomes the users' include folder, so that
# an #include of anything else from the target's folder fails to compile for its users.
function(morvel_export_headers target)
  set(folder ${CMAKE_BINARY_DIR}/exported/${target})
  file(REMOVE_RECURSE ${folder})
  foreach(header IN LISTS ARGN)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${header})
    get_filename_component(directory ${folder}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${directory})
    file(CREATE_LINK ${header} ${folder}/${relative} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR} INTERFACE ${folder})
endfunction()
