# The closure compiler (ADVANCED) over the tab's script: emscripten's code,
# page.js and the EM_JS code together. Debian's emscripten brings none, so
# the one pinned in package-lock.json here (its native binary for Linux on
# x86, and its jar for anywhere java runs) is installed from npm into the
# build folder when it is missing or the lock file changed; emscripten takes
# it from EM_CLOSURE_COMPILER, set for the link alone. Where it cannot be had
# (no npm, no network, neither the binary nor java runs) the tab is built
# without it, and the configure step says so in one line.
set(closure_dir ${CMAKE_BINARY_DIR}/closure)
set(closure_lock ${CMAKE_CURRENT_LIST_DIR}/package-lock.json)
set(closure_native ${closure_dir}/node_modules/google-closure-compiler-linux/compiler)
set(closure_jar ${closure_dir}/node_modules/google-closure-compiler-java/compiler.jar)
set(closure_why "")
# The lock file of the last install that worked.
set(closure_done ${closure_dir}/installed.json)
set(closure_installed "")
if(EXISTS ${closure_done})
  file(SHA256 ${closure_done} closure_installed)
endif()
file(SHA256 ${closure_lock} closure_wanted)
if(NOT closure_installed STREQUAL closure_wanted OR NOT EXISTS ${closure_jar})
  find_program(CHESS_NPM npm)
  if(NOT CHESS_NPM)
    set(closure_why "npm is not installed (apt-get install npm)")
  else()
    file(REMOVE ${closure_done})
    file(COPY ${CMAKE_CURRENT_LIST_DIR}/package.json ${closure_lock} DESTINATION ${closure_dir})
    execute_process(COMMAND ${CHESS_NPM} ci --no-audit --no-fund --loglevel=error
        --fetch-retries=1 --fetch-timeout=30000
      WORKING_DIRECTORY ${closure_dir}
      RESULT_VARIABLE closure_result OUTPUT_QUIET ERROR_QUIET TIMEOUT 300)
    if(closure_result EQUAL 0)
      configure_file(${closure_lock} ${closure_done} COPYONLY)
    else()
      set(closure_why "npm could not install it from the registry")
    endif()
  endif()
endif()
if(closure_why STREQUAL "")
  set(closure_compiler ${closure_native})
  execute_process(COMMAND ${closure_native} --version RESULT_VARIABLE closure_result
    OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
  if(NOT closure_result EQUAL 0)
    # emscripten runs the compiler as one command: java through a script.
    find_program(CHESS_JAVA java)
    set(closure_compiler ${closure_dir}/closure-java)
    file(WRITE ${closure_compiler} "#!/bin/sh\nexec '${CHESS_JAVA}' -jar '${closure_jar}' \"$@\"\n")
    file(CHMOD ${closure_compiler} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
      GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(closure_result 1)
    if(CHESS_JAVA)
      execute_process(COMMAND ${closure_compiler} --version RESULT_VARIABLE closure_result
        OUTPUT_QUIET ERROR_QUIET TIMEOUT 60)
    endif()
    if(NOT closure_result EQUAL 0)
      set(closure_why "neither its native binary nor java runs here")
    endif()
  endif()
endif()
if(closure_why STREQUAL "")
  target_link_options(chessboard_web PRIVATE --closure 1
    "SHELL:--closure-args=--externs=${CMAKE_CURRENT_LIST_DIR}/externs.js")
  set_property(TARGET chessboard_web PROPERTY RULE_LAUNCH_LINK
    "${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${closure_compiler}")
  set_property(TARGET chessboard_web APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/externs.js)
else()
  message("The tab is built without the closure compiler (a larger chessboard.js): ${closure_why}")
endif()
