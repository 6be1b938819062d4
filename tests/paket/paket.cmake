# cmake -DBUILD=<build tree> -DARBEIT=<scratch folder> -DVERSION=<version> -DID=<desktop id>
#       -DQUELLE=<source tree> -P paket.cmake
cmake_minimum_required(VERSION 3.25)

set(werkzeuge dpkg-deb dpkg-shlibdeps dpkg lintian appstreamcli desktop-file-validate man)
set(fehlend "")
foreach(w IN LISTS werkzeuge)
  string(MAKE_C_IDENTIFIER "${w}" var)
  find_program(${var} ${w})
  if(NOT ${var})
    list(APPEND fehlend ${w})
  endif()
endforeach()
if(fehlend)
  message("tst_paket skipped: ${fehlend} not installed (scripts/install-deps installs them)")
  return()
endif()

function(laufen ergebnis)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN} failed (${rc}):\n${out}\n${err}")
  endif()
  set(${ergebnis} "${out}${err}" PARENT_SCOPE)
endfunction()

function(enthaelt text muster was)
  if(NOT text MATCHES "${muster}")
    message(FATAL_ERROR "${was}: no match for \"${muster}\" in:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE "${ARBEIT}")
file(MAKE_DIRECTORY "${ARBEIT}")

# The package, as scripts/package builds it, but into the scratch folder.
laufen(_ "${CMAKE_CPACK_COMMAND}" -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${ARBEIT}")
laufen(arch "${dpkg}" --print-architecture)
string(STRIP "${arch}" arch)
set(deb "${ARBEIT}/marktbogen_${VERSION}_${arch}.deb")
if(NOT EXISTS "${deb}")
  file(GLOB gebaut "${ARBEIT}/*.deb")
  message(FATAL_ERROR "no ${deb}; built: ${gebaut}")
endif()

# The control file: name, version, section, maintainer, both short descriptions, and the
# libraries that dpkg-shlibdeps found in the program, each with a lowest version.
laufen(kontrolle "${dpkg_deb}" -I "${deb}")
enthaelt("${kontrolle}" "\n Package: marktbogen\n" "control")
enthaelt("${kontrolle}" "\n Version: ${VERSION}\n" "control")
enthaelt("${kontrolle}" "\n Architecture: ${arch}\n" "control")
enthaelt("${kontrolle}" "\n Section: (misc|utils)\n" "control")
enthaelt("${kontrolle}" "\n Maintainer: [^\n<]+ <[^@\n]+@[^>\n]+>\n" "control")
enthaelt("${kontrolle}" "\n Description: shopping lists in the order of the way through the shop\n" "control")
enthaelt("${kontrolle}" "\n  Deutsch: Einkaufslisten in der Reihenfolge des Weges durch den Laden.\n" "control")
string(REGEX MATCH "\n Depends: [^\n]*" abhaengig "${kontrolle}")
foreach(bibliothek libc6 "libqt6core6(t64)?" "libqt6gui6(t64)?" "libqt6widgets6(t64)?" "libqt6printsupport6(t64)?"
        libjpeg62-turbo libqrencode4 "libstdc\\+\\+6")
  enthaelt("${abhaengig}" "[ ,]${bibliothek} \\(>= [0-9]" "computed dependencies")
endforeach()

# The files: exactly what "cmake --install" lays out under /usr, owned by root.
laufen(inhalt "${dpkg_deb}" -c "${deb}")
string(REPLACE "\n" ";" zeilen "${inhalt}")
set(paketdateien "")
foreach(zeile IN LISTS zeilen)
  if(zeile STREQUAL "")
    continue()
  endif()
  if(NOT zeile MATCHES "^[-d]r[-w][-x]r-[-x]r-[-x] root/root ")
    message(FATAL_ERROR "not root's or not readable by all: ${zeile}")
  endif()
  if(zeile MATCHES "^-[^ ]+ [^ ]+ +[0-9]+ [^ ]+ [^ ]+ \\./(.*)$")
    list(APPEND paketdateien "${CMAKE_MATCH_1}")
  endif()
endforeach()
set(installiert "${ARBEIT}/installiert")
laufen(_ "${CMAKE_COMMAND}" -E env "DESTDIR=${installiert}" "${CMAKE_COMMAND}" --install "${BUILD}" --prefix /usr)
file(GLOB_RECURSE erwartet RELATIVE "${installiert}" "${installiert}/*")
list(SORT erwartet)
list(SORT paketdateien)
if(NOT paketdateien STREQUAL erwartet)
  message(FATAL_ERROR "the package holds other files than an installation:\npackage: ${paketdateien}\n"
                      "cmake --install: ${erwartet}")
endif()
foreach(datei
    usr/bin/marktbogen
    usr/share/applications/${ID}.desktop
    usr/share/metainfo/${ID}.metainfo.xml
    usr/share/man/man1/marktbogen.1.gz
    usr/share/doc/marktbogen/copyright
    usr/share/doc/marktbogen/changelog.gz
    usr/share/icons/hicolor/scalable/apps/marktbogen.svg
    usr/share/icons/hicolor/48x48/apps/marktbogen.png
    usr/share/marktbogen/Hilfe_Marktbogen.pdf
    "usr/share/marktbogen/Beispielladen/Frischmarkt Lindenhof.DAT")
  if(NOT datei IN_LIST paketdateien)
    message(FATAL_ERROR "not in the package: ${datei}")
  endif()
endforeach()

set(wurzel "${ARBEIT}/wurzel")
laufen(_ "${dpkg_deb}" -x "${deb}" "${wurzel}")

# The menu entry starts the packaged program.
set(eintrag "${wurzel}/usr/share/applications/${ID}.desktop")
file(READ "${eintrag}" text)
enthaelt("${text}" "\nExec=\"?/usr/bin/marktbogen\"?\n" "desktop entry")
laufen(meldungen "${desktop_file_validate}" "${eintrag}")
if(NOT meldungen STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate:\n${meldungen}")
endif()

# The software-centre description: valid without a warning, and it names this release.
set(metainfo "${wurzel}/usr/share/metainfo/${ID}.metainfo.xml")
execute_process(COMMAND "${appstreamcli}" validate --no-net "${metainfo}" RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "appstreamcli validate (${rc}):\n${out}")
endif()
file(READ "${metainfo}" text)
enthaelt("${text}" "<id>${ID}</id>" "metainfo")
enthaelt("${text}" "<launchable type=\"desktop-id\">${ID}.desktop</launchable>" "metainfo")
enthaelt("${text}" "<release version=\"${VERSION}\" date=\"[0-9-]+\"" "metainfo")
enthaelt("${text}" "<summary xml:lang=\"de\">" "metainfo")
# With the picture's address given, the description lists it and is still valid.
file(READ "${QUELLE}/data/${ID}.metainfo.xml.in" vorlage)
string(REPLACE "@MARKTBOGEN_BILD@"
       "  <screenshots>\n    <screenshot type=\"default\">\n      <image>https://example.org/bildschirm.png</image>\n    </screenshot>\n  </screenshots>\n"
       mitbild "${vorlage}")
string(REPLACE "@MARKTBOGEN_VERSION@" "${VERSION}" mitbild "${mitbild}")
string(REPLACE "@MARKTBOGEN_DATUM@" "2026-01-01" mitbild "${mitbild}")
file(WRITE "${ARBEIT}/mitbild/${ID}.metainfo.xml" "${mitbild}")
execute_process(COMMAND "${appstreamcli}" validate --no-net "${ARBEIT}/mitbild/${ID}.metainfo.xml"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(FATAL_ERROR "appstreamcli validate with a screenshot (${rc}):\n${out}")
endif()

# The manual page: formats without a groff warning and names the installed paths.
set(seite "${wurzel}/usr/share/man/man1/marktbogen.1.gz")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env MANROFFSEQ= MANWIDTH=80 "${man}" --warnings -E UTF-8 -l -Tutf8 -Z
                        "${seite}" RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE warnungen)
if(NOT rc EQUAL 0 OR NOT warnungen STREQUAL "")
  message(FATAL_ERROR "man --warnings (${rc}):\n${warnungen}")
endif()
laufen(text "${CMAKE_COMMAND}" -E env MANWIDTH=200 "${man}" -l "${seite}")
foreach(muster "MARKTBOGEN\\(1\\)" "Marktbogen ${VERSION}" "STARTVERZEICHNIS" "~/Marktbogen"
        "\\.config/Tannwerk/Marktbogen\\.ini" "/usr/share/marktbogen/Beispielladen/" "RÜCKGABEWERT")
  enthaelt("${text}" "${muster}" "manual page")
endforeach()

# The licence and the changelog as Debian keeps them.
file(STRINGS "${wurzel}/usr/share/doc/marktbogen/copyright" lizenz)
list(GET lizenz 0 format)
enthaelt("${format}" "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$" "copyright")
enthaelt("${lizenz}" "License: GPL-3\\+" "copyright")
laufen(aenderungen gzip -dc "${wurzel}/usr/share/doc/marktbogen/changelog.gz")
enthaelt("${aenderungen}" "^marktbogen \\(${VERSION}\\) " "changelog")

# The packaged, stripped program answers on a console.
laufen(version "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
       "${wurzel}/usr/bin/marktbogen" --version)
if(NOT version STREQUAL "Marktbogen ${VERSION}\n")
  message(FATAL_ERROR "marktbogen --version: ${version}")
endif()

# lintian: no error. Its warnings are listed with their reasons in the README.
execute_process(COMMAND "${lintian}" --info "${deb}" RESULT_VARIABLE rc OUTPUT_VARIABLE befund ERROR_VARIABLE befund)
message("lintian:\n${befund}")
if(befund MATCHES "(^|\n)E: ")
  message(FATAL_ERROR "lintian reports errors")
endif()
