# Writes the tab's service worker with the build's version in it: a hash of
# the files it keeps and of the worker itself, so that a changed build is a
# new worker. With -DMANIFEST=FILE -DOUT=FILE it copies the manifest.
# cmake -DWORKER=sw.js -DSITE=site -DOUT=site/sw.js -P build_worker.cmake
if(DEFINED MANIFEST)
  file(READ "${MANIFEST}" manifest)
  file(WRITE "${OUT}" "${manifest}")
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
string(CONFIGURE "${worker}" worker @ONLY)
file(WRITE "${OUT}" "${worker}")
