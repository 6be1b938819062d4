# cmake -DPDF=<help PDF> -DMENUES=<menu commands, "Menü|Befehl" per line> -DPDFTOTEXT=<tool> -P hilfedokument.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${PDFTOTEXT}" -enc UTF-8 "${PDF}" - RESULT_VARIABLE rc OUTPUT_VARIABLE text ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pdftotext ${PDF}: ${err}")
endif()
# Words of one command may fall on two lines of the PDF.
string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")

file(STRINGS "${MENUES}" befehle ENCODING UTF-8)
if(NOT befehle)
  message(FATAL_ERROR "no menu commands in ${MENUES}")
endif()
set(fehlend "")
# A command of a menu is named with its menu ("Gruppe Neu" in the menu table, or
# "Gruppe › Neu" in the text); a command of the bar or the pop-up menu by itself.
foreach(zeile IN LISTS befehle)
  string(REPLACE "|" " " tabelle "${zeile}")
  string(REPLACE "|" " › " pfad "${zeile}")
  string(FIND "${text}" "${tabelle}" a)
  string(FIND "${text}" "${pfad}" b)
  if(a EQUAL -1 AND b EQUAL -1)
    list(APPEND fehlend "${zeile}")
  endif()
endforeach()
if(fehlend)
  message(FATAL_ERROR "the help does not name these menu commands: ${fehlend}")
endif()

string(FIND "${text}" "Inhalt" pos)
if(pos EQUAL -1)
  message(FATAL_ERROR "the help has no table of contents")
endif()
