# Fails when the interface's package files name another version than the project() call.
#   cmake -DEXPECTED=<version> -DUI_DIR=<ui folder> -P CheckUiVersion.cmake
file(READ "${UI_DIR}/package.json" package)
string(JSON package_version GET "${package}" version)
file(READ "${UI_DIR}/package-lock.json" lock)
string(JSON lock_version GET "${lock}" version)
string(JSON lock_root_version GET "${lock}" packages "" version)
foreach(pair "package.json=${package_version}" "package-lock.json=${lock_version}"
             "package-lock.json packages[\"\"]=${lock_root_version}")
  string(REGEX MATCH "^(.*)=([^=]*)$" _ "${pair}")
  if(NOT CMAKE_MATCH_2 STREQUAL EXPECTED)
    message(FATAL_ERROR "ui/${CMAKE_MATCH_1} says version ${CMAKE_MATCH_2}, the project says ${EXPECTED}")
  endif()
endforeach()
message(STATUS "ui version ${EXPECTED} matches the project")
