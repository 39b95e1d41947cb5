# Dependencies point down: the protocol layer (src/service) includes nothing of the application, the
# screens or the shared QML controls above it. Run by CTest as "layering".
file(GLOB sources ${SOURCE_DIR}/src/service/*.h ${SOURCE_DIR}/src/service/*.cpp)
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](app|ui|requests|transports|dashboard|finance|profile|help)/")
  foreach(line IN LISTS includes)
    string(APPEND found "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "src/service reaches above itself:${found}")
endif()
