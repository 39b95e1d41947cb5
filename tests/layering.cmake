# Dependencies point down. Each folder of src/ may include its own files and those of the folders listed
# for it here, nothing else: core/ at the bottom; platform/ and texts/ on core/ alone; the protocol layer on
# those; the shared controls on those (never a screen's folder); the application (root state, shell,
# settings) on those; then the screens, which may use the shell. The shell names a screen only by its
# view's address, never by an include. Run by CTest as "layering".
cmake_minimum_required(VERSION 3.25)

set(core_may_use "")
set(platform_may_use core)
set(texts_may_use core)
set(service_may_use core platform texts)
set(ui_may_use core platform texts service)
set(app_may_use core platform texts service ui)
# The transport screens are the ones the partner's screens are built from.
set(transports_may_use core platform texts service ui app)
set(requests_may_use core platform texts service ui app transports)
set(dashboard_may_use core platform texts service ui app transports)
set(finance_may_use core platform texts service ui app)
set(profile_may_use core platform texts service ui app)
set(help_may_use core platform texts service ui app)

set(folders core platform texts service ui app transports requests dashboard finance profile help)

# A folder of src/ that the table does not know fails too, so a new folder gets its place in it.
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*)
set(found "")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${SOURCE_DIR}/src/${entry} AND NOT entry IN_LIST folders)
    string(APPEND found "\n  src/${entry}: not in the table of layers")
  endif()
endforeach()

string(JOIN "|" any_folder ${folders})
foreach(folder IN LISTS folders)
  set(allowed ${folder} ${${folder}_may_use})
  file(GLOB sources ${SOURCE_DIR}/src/${folder}/*.h ${SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${any_folder})/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([a-z]+)/.*$" "\\1" target "${line}")
      if(NOT target IN_LIST allowed)
        file(RELATIVE_PATH shown ${SOURCE_DIR} ${source})
        string(APPEND found "\n  ${shown} (${folder}/ may not use ${target}/): ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "src/ includes against its layers:${found}")
endif()
