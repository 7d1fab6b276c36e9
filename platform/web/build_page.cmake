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
# The style sheet without its comments, line breaks, indents and the blanks
# around its punctuation: every byte of the page is downloaded. (Not before
# a ':', which in a selector stands for an element of its own.)
string(FIND "${page}" "<style>" style_at)
string(FIND "${page}" "</style>" style_end)
if(style_at GREATER -1 AND style_end GREATER style_at)
  string(SUBSTRING "${page}" 0 ${style_at} before)
  math(EXPR style_length "${style_end} - ${style_at}")
  string(SUBSTRING "${page}" ${style_at} ${style_length} style)
  string(SUBSTRING "${page}" ${style_end} -1 after)
  string(REGEX REPLACE "/\\*[^*]*\\*+([^/*][^*]*\\*+)*/" "" style "${style}")
  string(REGEX REPLACE "[ \n]+" " " style "${style}")
  string(REGEX REPLACE " ?([{};,]) ?" "\\1" style "${style}")
  string(REGEX REPLACE ": " ":" style "${style}")
  string(REPLACE ";}" "}" style "${style}")
  string(REPLACE "<style> " "<style>" style "${style}")
  set(page "${before}${style}\n${after}")
endif()
file(WRITE "${OUT}" "${page}")
