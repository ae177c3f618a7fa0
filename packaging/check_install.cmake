# Installs the build into a fresh folder and checks that the installed game
# holds together: every program with its manual page, the files the game
# looks for where its lookup finds them from the programs' folder, the
# desktop entry's command and icon, and the files the AppStream data names.
#   cmake -DBUILD=<build> -DDEST=<folder> -DGAMES=games -DDATA=share/knuspolin
#         -DFROM_GAMES=../share/knuspolin "-DPROGRAMS=a;b" "-DICON_SIZES=16;32"
#         -DMETAINFO=share/metainfo/x.metainfo.xml -P check_install.cmake

set(_faults)
macro(fault text)
  list(APPEND _faults "${text}")
endmacro()
macro(expect_file path)
  if(NOT EXISTS "${DEST}/${path}")
    fault("missing: ${path}")
  endif()
endmacro()

file(REMOVE_RECURSE "${DEST}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${DEST}"
                OUTPUT_QUIET RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()

foreach(program IN LISTS PROGRAMS)
  expect_file("${GAMES}/${program}")
  expect_file("share/man/man6/${program}.6.gz")
endforeach()

# What the game finds from its own folder, as media/shipped_files.cpp looks.
foreach(shipped Quatzre.ttf qtbase_de.qm)
  expect_file("${GAMES}/${FROM_GAMES}/${shipped}")
endforeach()

file(STRINGS "${DEST}/share/applications/knuspolin.desktop" _exec REGEX "^Exec=")
file(STRINGS "${DEST}/share/applications/knuspolin.desktop" _icon REGEX "^Icon=")
string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" _exec "${_exec}")
string(REGEX REPLACE "^Icon=" "" _icon "${_icon}")
expect_file("${GAMES}/${_exec}")
foreach(size IN LISTS ICON_SIZES)
  set(_png "share/icons/hicolor/${size}x${size}/apps/${_icon}.png")
  expect_file("${_png}")
  if(EXISTS "${DEST}/${_png}")
    # A PNG's width and height are the first two words of its header chunk.
    file(READ "${DEST}/${_png}" _header OFFSET 16 LIMIT 8 HEX)
    string(SUBSTRING "${_header}" 0 8 _w)
    string(SUBSTRING "${_header}" 8 8 _h)
    math(EXPR _w "0x${_w}")
    math(EXPR _h "0x${_h}")
    if(NOT _w EQUAL size OR NOT _h EQUAL size)
      fault("${_png} is ${_w} x ${_h}")
    endif()
  endif()
endforeach()

file(READ "${DEST}/${METAINFO}" _metainfo)
string(REGEX MATCHALL "<image[^>]*>[^<]+</image>" _images "${_metainfo}")
if(NOT _images)
  fault("the AppStream data names no screenshot")
endif()
foreach(image IN LISTS _images)
  string(REGEX REPLACE ".*/([^/<]+)</image>" "\\1" _name "${image}")
  expect_file("${DATA}/screenshots/${_name}")
endforeach()
string(REGEX MATCH "<launchable type=\"desktop-id\">[^<]+" _launchable "${_metainfo}")
string(REGEX REPLACE ".*>" "" _launchable "${_launchable}")
expect_file("share/applications/${_launchable}")

if(_faults)
  list(JOIN _faults "\n  " _text)
  message(FATAL_ERROR "The installed game is incomplete:\n  ${_text}")
endif()
message(STATUS "The installed game in ${DEST} is complete.")
