# Precompiled headers. Much of a source's compile time goes on reading the headers of Qt,
# GoogleTest and the JSON library, the same in every file. Only headers from outside the project
# are precompiled, so a change of ours never rebuilds them.
option(BODRO_PRECOMPILE "Precompile the headers of Qt, GoogleTest and the JSON library" ON)

set(BODRO_HEADERS_core <algorithm> <functional> <map> <memory> <optional> <string> <vector>
  <QObject> <QString> <nlohmann/json.hpp>)
set(BODRO_HEADERS_widgets ${BODRO_HEADERS_core} <QLabel> <QPainter> <QPushButton> <QVBoxLayout> <QWidget>)
set(BODRO_HEADERS_tests <gtest/gtest.h> <gmock/gmock.h>)

# bodro_precompile(TARGET core|widgets [tests]): what the target's sources include most.
function(bodro_precompile target)
  if(NOT BODRO_PRECOMPILE)
    return()
  endif()
  set(headers "")
  foreach(kind ${ARGN})
    list(APPEND headers ${BODRO_HEADERS_${kind}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
