# cmake -DBUILD=<build tree> -DARBEIT=<scratch folder> -DBEISPIEL=<example shop> -P installation.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${ARBEIT}")
set(prefix "${ARBEIT}/prefix mit Leerzeichen")
set(home "${ARBEIT}/home")
set(anderswo "${ARBEIT}/anderswo")
file(MAKE_DIRECTORY "${home}" "${anderswo}")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}\n${err}")
endif()

foreach(datei
    bin/marktbogen
    share/applications/de.tannwerk.marktbogen.desktop
    share/icons/hicolor/scalable/apps/marktbogen.svg
    share/icons/hicolor/16x16/apps/marktbogen.png
    share/icons/hicolor/48x48/apps/marktbogen.png
    share/icons/hicolor/256x256/apps/marktbogen.png
    "share/marktbogen/Beispielladen/Frischmarkt Lindenhof.DAT"
    share/marktbogen/Beispielladen/wagen.jpg)
  if(NOT EXISTS "${prefix}/${datei}")
    message(FATAL_ERROR "not installed: ${datei}")
  endif()
endforeach()

# The menu entry starts the installed program by its full path (quoted: the prefix has blanks).
file(READ "${prefix}/share/applications/de.tannwerk.marktbogen.desktop" eintrag)
string(FIND "${eintrag}" "Exec=\"${prefix}/bin/marktbogen\"" pos)
if(pos EQUAL -1)
  message(FATAL_ERROR "the menu entry does not start the installed program:\n${eintrag}")
endif()
find_program(VALIDATE desktop-file-validate)
if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${prefix}/share/applications/de.tannwerk.marktbogen.desktop"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate:\n${out}${err}")
  endif()
endif()

# First start of a new user, from a folder without any database: the shop folder is made
# from the example shop, its first database opens, and no message comes up. The second
# start, before the user has closed a shopping list, is just as quiet.
foreach(start erster zweiter)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=XDG_CONFIG_HOME "HOME=${home}" QT_QPA_PLATFORM=offscreen
            LC_ALL=C.UTF-8 "${prefix}/bin/marktbogen" --bildschirmfoto "${ARBEIT}/hauptfenster.png"
    WORKING_DIRECTORY "${anderswo}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${start} start: the installed program failed (${rc}):\n${out}\n${err}")
  endif()
  string(FIND "${out}" "Datenbank: ${home}/Marktbogen/Bauernmarkt.DAT\n" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "${start} start: the example shop was not opened:\n${out}")
  endif()
  string(REGEX MATCH "(Warnung|Information|Bestätigung): [^\n]*" meldung "${out}")
  if(meldung)
    message(FATAL_ERROR "a message came up at the ${start} start: ${meldung}")
  endif()
  if(NOT EXISTS "${ARBEIT}/hauptfenster.png")
    message(FATAL_ERROR "no picture of the main window")
  endif()
endforeach()

# The shop folder is a full copy of the example shop, and the folder it started in is untouched.
file(GLOB_RECURSE beispiel RELATIVE "${BEISPIEL}" "${BEISPIEL}/*")
file(GLOB_RECURSE kopie RELATIVE "${home}/Marktbogen" "${home}/Marktbogen/*")
list(SORT beispiel)
list(SORT kopie)
if(NOT "${beispiel}" STREQUAL "${kopie}")
  message(FATAL_ERROR "the shop folder differs from the example shop:\n${kopie}")
endif()
foreach(datei IN LISTS beispiel)
  file(SHA256 "${BEISPIEL}/${datei}" a)
  file(SHA256 "${home}/Marktbogen/${datei}" b)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "copied with other bytes: ${datei}")
  endif()
endforeach()
file(GLOB uebrig "${anderswo}/*")
if(uebrig)
  message(FATAL_ERROR "files were left in the current directory: ${uebrig}")
endif()
