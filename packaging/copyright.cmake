# Writes the package's copyright file: the game's own part (INPUT), then the copyright file of
# each Debian package whose works are in the asset pack (PACKAGES), read from the system.
#   cmake -DINPUT=copyright.in -DOUTPUT=copyright "-DPACKAGES=a;b" -P copyright.cmake
file(READ ${INPUT} text)
foreach(package ${PACKAGES})
  set(source /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: install ${package} (scripts/setup.sh does)")
  endif()
  file(READ ${source} licence)
  string(APPEND text "\n\n${package}\n")
  string(REGEX REPLACE "." "-" rule "${package}")
  string(APPEND text "${rule}\n\n(from ${source})\n\n${licence}")
endforeach()
file(WRITE ${OUTPUT} "${text}")
