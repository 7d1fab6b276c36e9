# Writes the tab's service worker with the build's version in it: a hash of
# the files it keeps and of the worker itself, so that a changed build is a
# new worker. Its comment lines, indents and blanks are left out: every
# byte of it is downloaded. With -DMANIFEST=FILE -DOUT=FILE it writes the
# manifest without its blanks.
# cmake -DWORKER=sw.js -DSITE=site -DOUT=site/sw.js -P build_worker.cmake
if(DEFINED MANIFEST)
  file(READ "${MANIFEST}" manifest)
  string(REGEX REPLACE "\n *" "" manifest "${manifest}")
  string(REGEX REPLACE " *([,:{}]) *" "\\1" manifest "${manifest}")
  string(REPLACE "[ " "[" manifest "${manifest}")
  string(REPLACE " ]" "]" manifest "${manifest}")
  file(WRITE "${OUT}" "${manifest}\n")
  return()
endif()
set(files index.html chessboard.js chessboard.wasm manifest.webmanifest icon-192.png icon-512.png
  icon-maskable-512.png)
file(SHA256 "${WORKER}" all)
foreach(file IN LISTS files)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND all "${hash}")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 VERSION)
file(READ "${WORKER}" worker)
string(REGEX REPLACE "(^|\n)//[^\n]*" "" worker "${worker}")
string(REGEX REPLACE "\n +" "\n" worker "${worker}")
string(REGEX REPLACE "^\n+" "" worker "${worker}")
# No blanks around its operators and punctuation (none stands in its
# strings), and a line that goes on with a call joins the one before.
string(REGEX REPLACE " *([=<>!&|,;:?(){}+]+) *" "\\1" worker "${worker}")
string(REPLACE "\n." "." worker "${worker}")
string(CONFIGURE "${worker}" worker @ONLY)
file(WRITE "${OUT}" "${worker}")
