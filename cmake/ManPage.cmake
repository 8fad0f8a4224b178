# cmake -DPROGRAM=exe -DTEMPLATE=page.1.in -DVERSION=v -DDATE=yyyy-mm-dd -DOUT=page.1 -P ManPage.cmake
#
# Writes a manual page whose description and options are the program's own
# --help (in Japanese, whatever the data folder or the system speaks), and
# OUT.gz beside it. The template holds the rest of the manual and
# the places @DESCRIPTION@ and @OPTIONS@ for the help's two parts.

cmake_minimum_required(VERSION 3.25)

# Roff for a piece of help text: backslashes kept, options as minus signs.
function(roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^| |\\(|\\[|/)-(-?)([a-z])" "\\1\\\\-\\2\\3" text "${text}")
  string(REPLACE "\\--" "\\-\\-" text "${text}")
  # A line must not start with a control character.
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen ${PROGRAM} ${LANG_OPTION} --help
                OUTPUT_VARIABLE help RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${rc}): ${err}")
endif()


# The help is: the usage line, the description up to a blank line, then
# headings ("Options:") with their indented entries. Qt wraps an entry's text
# at a space, or inside a word when the line has none (Japanese).
set(stage usage)
set(DESCRIPTION "")
set(OPTIONS "")
set(entry_names "")
set(entry_text "")
set(entry_broke_at_space FALSE)

macro(flush_entry)
  if(NOT entry_names STREQUAL "")
    # Names bold, every minus a minus sign; value names in italics.
    string(REPLACE "-" "\\-" names "${entry_names}")
    string(REGEX REPLACE "<([^>]*)>" "\\\\fI\\1\\\\fB" names "${names}")
    roff("${entry_text}" text)
    string(APPEND OPTIONS ".TP\n\\fB${names}\\fR\n${text}\n")
  endif()
  set(entry_names "")
  set(entry_text "")
endmacro()

# Line by line without a CMake list, which semicolons and brackets would cut.
while(NOT help STREQUAL "")
  string(FIND "${help}" "\n" eol)
  if(eol EQUAL -1)
    set(line "${help}")
    set(help "")
  else()
    string(SUBSTRING "${help}" 0 ${eol} line)
    math(EXPR eol "${eol} + 1")
    string(SUBSTRING "${help}" ${eol} -1 help)
  endif()
  if(stage STREQUAL "usage")
    set(stage description)
  elseif(stage STREQUAL "description")
    if(line STREQUAL "")
      set(stage options)
    else()
      roff("${line}" text)
      string(APPEND DESCRIPTION "${text}\n")
    endif()
  elseif(line MATCHES "^  (-[^ ,]+(, -[^ ,]+)*( <[^>]*>)?) +([^ ].*)$")
    # Taken before flush_entry(), whose regular expressions overwrite the matches.
    set(new_names "${CMAKE_MATCH_1}")
    set(piece "${CMAKE_MATCH_4}")
    flush_entry()
    set(entry_names "${new_names}")
    string(FIND "${piece}" " " space)
    set(entry_text "${piece}")
    set(entry_broke_at_space ${space})
  elseif(line MATCHES "^   +([^ ].*)$" AND NOT entry_names STREQUAL "")
    set(piece "${CMAKE_MATCH_1}")
    if(entry_broke_at_space EQUAL -1)
      string(APPEND entry_text "${piece}")
    else()
      string(APPEND entry_text " ${piece}")
    endif()
    string(FIND "${piece}" " " entry_broke_at_space)
  elseif(NOT line STREQUAL "")
    # A heading or anything else ends the entry before it.
    flush_entry()
  endif()
endwhile()
flush_entry()

if(OPTIONS STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help listed no options")
endif()
string(REGEX REPLACE "\n$" "" DESCRIPTION "${DESCRIPTION}")
string(REGEX REPLACE "\n$" "" OPTIONS "${OPTIONS}")
configure_file(${TEMPLATE} ${OUT} @ONLY)
execute_process(COMMAND gzip -n -9 -f -k ${OUT} COMMAND_ERROR_IS_FATAL ANY)
