# Builds the tab's page: the page with the built chessboard.js in place of
# its <script src="chessboard.js">, so that the game starts as soon as the
# page is read, without a second request.
# cmake -DPAGE=index.html -DSCRIPT=chessboard.js -DOUT=site/index.html -P inline_script.cmake
file(READ "${PAGE}" page)
file(READ "${SCRIPT}" script)
set(marker "<!-- chessboard.js goes here when the page is built -->\n<script src=\"chessboard.js\"></script>")
string(FIND "${page}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no <script src=\"chessboard.js\"> to replace")
endif()
string(TOLOWER "${script}" lower)
string(FIND "${lower}" "</script" closing)
if(NOT closing EQUAL -1)
  message(FATAL_ERROR "${SCRIPT} holds a </script, which would end the inline script early")
endif()
string(REPLACE "${marker}" "<script>\n${script}</script>" page "${page}")
file(WRITE "${OUT}" "${page}")
