# Installs the build into a folder of its own and checks what a desktop
# needs to open level files: the editor, both desktop entries naming the
# level file type, and the type itself for *.lev.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DDATADIR=share -DGAMES=games -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(type "application/x-knuspolin-level")
foreach(entry knuspolin knuspolin-editor)
  set(desktop ${PREFIX}/${DATADIR}/applications/${entry}.desktop)
  if(NOT EXISTS ${desktop})
    message(FATAL_ERROR "${desktop} is not installed")
  endif()
  file(STRINGS ${desktop} mime REGEX "^MimeType=")
  string(FIND "${mime}" "MimeType=${type}" named)
  if(named EQUAL -1)
    message(FATAL_ERROR "${entry}.desktop does not name ${type}: '${mime}'")
  endif()
  file(STRINGS ${desktop} exec REGEX "^Exec=")
  if(NOT exec MATCHES " %f$")
    message(FATAL_ERROR "${entry}.desktop is not handed the file: '${exec}'")
  endif()
  file(STRINGS ${desktop} preference REGEX "^InitialPreference=")
  string(REPLACE "InitialPreference=" "" preference_${entry} "${preference}")
endforeach()
if(NOT preference_knuspolin GREATER preference_knuspolin-editor)
  message(FATAL_ERROR "the game must come before the editor for level files")
endif()

set(xml ${PREFIX}/${DATADIR}/mime/packages/knuspolin-level.xml)
file(READ ${xml} content)
if(NOT content MATCHES "<mime-type type=\"${type}\">" OR NOT content MATCHES "<glob pattern=\"\\*\\.lev\"/>")
  message(FATAL_ERROR "${xml} does not register *.lev as ${type}")
endif()
# Beside the game, which "Testen" starts.
foreach(program knuspolin knuspolin-editor)
  if(NOT EXISTS ${PREFIX}/${GAMES}/${program})
    message(FATAL_ERROR "${program} is not installed in ${GAMES}")
  endif()
endforeach()
