# Runs the prankcall command as a user runs it and checks what it did.
#   PRANKCALL  the command
#   ARGS       its arguments, separated by '|'
#   STATUS     the exit status it must end with
#   OUT, ERR   texts, separated by '|', that its standard output and error must hold
#   LINE       the one line standard output must hold, alone
#   EMPTY_OUT  when true, nothing may be printed on standard output
#   TRACE_ONLY when true, every line on standard output must be a trace line
#              ("KIND TEXT" with a lower-case kind, or a JSON object with its "kind")
#   DATA_DIR   a data folder removed before the run
#   TWICE      when true, runs again on a fresh DATA_DIR and requires the same output, byte for byte
#   INPUT      a file the command reads as its standard input
#   LAST_ERR   a regular expression the last line of its standard error must match
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" args "${ARGS}")

function(run_once out_var)
  if(DATA_DIR)
    file(REMOVE_RECURSE "${DATA_DIR}")
  endif()
  set(input)
  if(INPUT)
    set(input INPUT_FILE "${INPUT}")
  endif()
  execute_process(COMMAND "${PRANKCALL}" ${args} ${input}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL "${STATUS}")
    message(FATAL_ERROR "prankcall ${ARGS}: exit status ${status}, expected ${STATUS}\nstderr:\n${err}")
  endif()
  if(OUT)
    string(REPLACE "|" ";" texts "${OUT}")
    foreach(text IN LISTS texts)
      string(FIND "${out}" "${text}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "prankcall ${ARGS}: standard output lacks \"${text}\"\n${out}")
      endif()
    endforeach()
  endif()
  if(ERR)
    string(REPLACE "|" ";" texts "${ERR}")
    foreach(text IN LISTS texts)
      string(FIND "${err}" "${text}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "prankcall ${ARGS}: standard error lacks \"${text}\"\n${err}")
      endif()
    endforeach()
  endif()
  if(LAST_ERR)
    string(REGEX MATCH "[^\n]*\n?$" last "${err}")
    string(STRIP "${last}" last)
    if(NOT last MATCHES "${LAST_ERR}")
      message(FATAL_ERROR "prankcall ${ARGS}: the last line of standard error, \"${last}\", does not match ${LAST_ERR}")
    endif()
  endif()
  if(DEFINED LINE AND NOT out STREQUAL "${LINE}\n")
    message(FATAL_ERROR "prankcall ${ARGS}: standard output is not the one line \"${LINE}\":\n${out}")
  endif()
  if(EMPTY_OUT AND NOT out STREQUAL "")
    message(FATAL_ERROR "prankcall ${ARGS}: printed on standard output:\n${out}")
  endif()
  if(TRACE_ONLY)
    # What is left once every trace line is taken out must be the last newline.
    string(REGEX REPLACE "\n([a-z]+ |{\"kind\":\")[^\n]*" "" rest "\n${out}")
    if(NOT rest STREQUAL "\n" AND NOT rest STREQUAL "")
      message(FATAL_ERROR "prankcall ${ARGS}: standard output holds more than trace lines:\n${rest}")
    endif()
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

run_once(first)
if(TWICE)
  run_once(second)
  if(NOT first STREQUAL second)
    file(WRITE "${DATA_DIR}-first.txt" "${first}")
    file(WRITE "${DATA_DIR}-second.txt" "${second}")
    message(FATAL_ERROR "two runs printed different traces: ${DATA_DIR}-first.txt, ${DATA_DIR}-second.txt")
  endif()
  string(LENGTH "${first}" length)
  if(length EQUAL 0)
    message(FATAL_ERROR "prankcall ${ARGS} printed no trace")
  endif()
endif()
if(DATA_DIR)
  file(REMOVE_RECURSE "${DATA_DIR}")
endif()
