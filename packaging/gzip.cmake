# cmake -DIN=file -DOUT=file.gz -P gzip.cmake: compresses as Debian wants it,
# at the highest level and without the file's name and time, so that the
# same input gives the same bytes.
find_program(GZIP gzip REQUIRED)
execute_process(COMMAND ${GZIP} -9 -n -c ${IN} OUTPUT_FILE ${OUT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "gzip ${IN} failed")
endif()
