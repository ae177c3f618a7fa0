# Warnings for our own targets; -Werror in CI (KNUSPOLIN_WERROR=ON).
function(knuspolin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KNUSPOLIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Sanitizer builds instrument everything we compile...
if(KNUSPOLIN_SANITIZE)
  string(REPLACE ";" "," _knuspolin_san "${KNUSPOLIN_SANITIZE}")
  add_compile_options(-fsanitize=${_knuspolin_san} -fno-omit-frame-pointer)
  if("undefined" IN_LIST KNUSPOLIN_SANITIZE)
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
  add_link_options(-fsanitize=${_knuspolin_san})
endif()

# ...except the build-time generators: they run inside the build, where a
# report about Qt's own worker threads would stop it, and they ship nothing.
function(knuspolin_build_tool target)
  if(KNUSPOLIN_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()
