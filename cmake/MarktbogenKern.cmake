# Core libraries hold the rules that turn text into text and link QtCore only (the info
# texts' core may use QtGui for QTextDocument). Qt's include root still holds every module,
# so a stray <QtWidgets/...> in a core source would compile and fail only at linking; the
# stub headers in kernsperre/ make it fail where it is written.
#   marktbogen_kern(<target>)       QtCore only
#   marktbogen_kern(<target> GUI)   QtCore and QtGui
function(marktbogen_kern ziel)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "GUI" "" "")
  set(sperren ${PROJECT_SOURCE_DIR}/cmake/kernsperre/widgets)
  if(NOT ARG_GUI)
    list(APPEND sperren ${PROJECT_SOURCE_DIR}/cmake/kernsperre/gui)
  endif()
  target_include_directories(${ziel} BEFORE PRIVATE ${sperren})
endfunction()
