# Builds the tab's page: index.html with its part for the first picture in
# place of its marker, made from the part's template by the first-picture
# program (a Node.js program).
# cmake -DPAGE=index.html -DNODE=node -DMAKER=chessboard_web_first_picture.js
#   -DTEMPLATE=first_picture.html -DOUT=site/index.html -P build_page.cmake
execute_process(COMMAND "${NODE}" "${MAKER}"
  INPUT_FILE "${TEMPLATE}"
  OUTPUT_VARIABLE part
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR part STREQUAL "")
  message(FATAL_ERROR "${MAKER} made no first picture (${result}): ${errors}")
endif()
string(REGEX REPLACE "\n$" "" part "${part}")
file(READ "${PAGE}" page)
set(marker "<!-- the first picture goes here when the page is built -->")
string(FIND "${page}" "${marker}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no place for the first picture")
endif()
string(REPLACE "${marker}" "${part}" page "${page}")
file(WRITE "${OUT}" "${page}")
