# Warnings for our own targets; -Werror in CI (KNUSPOLIN_WERROR=ON).
function(knuspolin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(KNUSPOLIN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

if(KNUSPOLIN_SANITIZE)
  string(REPLACE ";" "," _knuspolin_san "${KNUSPOLIN_SANITIZE}")
  add_compile_options(-fsanitize=${_knuspolin_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_knuspolin_san})
endif()
