# Builds every voice prompt listed in the table: espeak-ng speaks the Italian text, sox turns it into
# the format the node program plays over the radio (WAV, 8 kHz, 8-bit unsigned, mono).
#
# cmake -DTABLE=prompts.tsv -DOUT_DIR=<program folder>/fv -DWORK_DIR=<scratch folder>
#       -DESPEAK=<espeak-ng> -DSOX=<sox> -P MakePrompts.cmake

foreach(var TABLE OUT_DIR WORK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "MakePrompts.cmake: ${var} is not set")
  endif()
endforeach()

# The tools may have been installed after CMake last looked for them: look again before giving up.
if(NOT ESPEAK OR NOT EXISTS "${ESPEAK}")
  find_program(ESPEAK espeak-ng NO_CACHE)
endif()
if(NOT SOX OR NOT EXISTS "${SOX}")
  find_program(SOX sox NO_CACHE)
endif()
if(NOT ESPEAK)
  message(FATAL_ERROR "espeak-ng not found: it is needed to build the voice prompts in fv/. "
                      "Install the Debian package espeak-ng (scripts/run installs it).")
endif()
if(NOT SOX)
  message(FATAL_ERROR "sox not found: it is needed to build the voice prompts in fv/. "
                      "Install the Debian package sox (scripts/run installs it).")
endif()

# Speaking rate in words per minute: a little slower than espeak-ng's 175 for a radio channel.
set(SPEED 150)
# Silence before and after each prompt, in seconds. The first file of every message gets a longer
# lead-in, so the radio has keyed up before the first word.
set(PAD_BEFORE 0.1)
set(PAD_AFTER 0.1)
set(LEAD_IN_FILE MSG_OFF.WAV)
set(LEAD_IN 0.5)

file(MAKE_DIRECTORY "${OUT_DIR}" "${WORK_DIR}")
file(STRINGS "${TABLE}" rows ENCODING UTF-8)

set(count 0)
foreach(row IN LISTS rows)
  if(row MATCHES "^#" OR row MATCHES "^[ \t]*$")
    continue()
  endif()
  string(FIND "${row}" "\t" tab)
  if(tab LESS 1)
    message(FATAL_ERROR "${TABLE}: expected 'NAME.WAV<TAB>text', got: ${row}")
  endif()
  string(SUBSTRING "${row}" 0 ${tab} name)
  math(EXPR start "${tab} + 1")
  string(SUBSTRING "${row}" ${start} -1 text)
  string(STRIP "${text}" text)
  if(text STREQUAL "")
    message(FATAL_ERROR "${TABLE}: no text for ${name}")
  endif()

  # The text goes through a file, so no character of it is taken as a shell or list separator.
  set(text_file "${WORK_DIR}/${name}.txt")
  set(speech "${WORK_DIR}/${name}.speech.wav")
  file(WRITE "${text_file}" "${text}\n")
  execute_process(
    COMMAND "${ESPEAK}" -v it -s ${SPEED} -b 1 -f "${text_file}" -w "${speech}"
    RESULT_VARIABLE result
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0 OR NOT EXISTS "${speech}")
    message(FATAL_ERROR "espeak-ng failed on ${name} (${result}): ${error}")
  endif()

  set(before ${PAD_BEFORE})
  if(name STREQUAL LEAD_IN_FILE)
    set(before ${LEAD_IN})
  endif()
  execute_process(
    COMMAND "${SOX}" -V1 "${speech}"
            -t wav -r 8000 -c 1 -b 8 -e unsigned-integer "${OUT_DIR}/${name}"
            rate 8000 norm -1 pad ${before} ${PAD_AFTER}
    RESULT_VARIABLE result
    ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "sox failed on ${name} (${result}): ${error}")
  endif()
  file(REMOVE "${speech}" "${text_file}")
  math(EXPR count "${count} + 1")
endforeach()

message(STATUS "${count} voice prompts written to ${OUT_DIR}")
