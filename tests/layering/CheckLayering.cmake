# Checks the layering of src/ (run with cmake -P):
#   - every #include "x/y/File.h" of a source folder names a folder that the
#     table below allows it (its own folder always);
#   - a logic folder includes no Qt Widgets or Qt PrintSupport header;
#   - every vk_ library links only the libraries of folders it may use, and the
#     link closure of a logic library holds no Qt6::Widgets or Qt6::PrintSupport.
#
# Arguments (-D...): VK_SRC (the src folder), VK_LINKS (file of
# "target|folder|link,link" lines written at configure time), VK_WIDGET_DIRS (include folders of Qt Widgets
# and Qt PrintSupport, ";"-separated as "|"). Ends with an error listing every
# violation; prints the checked folders otherwise.
cmake_minimum_required(VERSION 3.25)

# Folder under src/, its kind, and the folders it may use besides itself.
# Logic folders build libraries without widgets; ui folders hold windows. A
# ui folder given "*" may use every logic folder and the shared window layer
# (VK_SHARED_UI), never another subsystem's windows: those it reaches through
# the window registry, the chart events and the interfaces in app/ui. Only the
# program (main, "**") may use every folder, to install each window library.
# The window side of the database (db/ui) serves every list window and knows
# no subsystem: it may use the layers below it and the shared window layer.
# A library belongs to the folder of its sources (vk_text_codec to text).
set(VK_LAYERS
  "core            logic"
  "engine          logic core"
  "db              logic core"
  "text            logic core"
  "transits/engine logic core"
  "app             logic core engine db text"
  "chart/render    logic core engine db app text"
  "entry           logic core engine db app text"
  "core/ui         ui    core"
  "db/ui           ui    core db app core/ui app/ui"
  "app/ui          ui    *"
  "chart/window    ui    *"
  "entry/ui        ui    *"
  "text/ui         ui    *"
  "main            ui    **")
set(VK_SHARED_UI app/ui core/ui db/ui)
# Subsystems still to come: the logic library may use core, engine, db, app and
# text; its window folder <name>/ui every logic folder and the shared window layer.
set(VK_LATER_SUBSYSTEMS search places derived triggers transits ephemeris print settings tables update)
# Further folders a later logic library may use (folder=allowed,allowed).
set(VK_LATER_EXTRA "transits=transits/engine" "ephemeris=chart/render" "places=entry")

foreach(var VK_SRC VK_LINKS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckLayering: ${var} not given")
  endif()
endforeach()
string(REPLACE "|" ";" VK_WIDGET_DIRS "${VK_WIDGET_DIRS}")

# --- the table ------------------------------------------------------------
set(folders "")
foreach(entry IN LISTS VK_LAYERS)
  string(REGEX REPLACE "[ \t]+" ";" fields "${entry}")
  list(POP_FRONT fields folder kind)
  list(APPEND folders ${folder})
  set(kind_${folder} ${kind})
  set(uses_${folder} ${fields})
endforeach()
foreach(sub IN LISTS VK_LATER_SUBSYSTEMS)
  if(NOT sub IN_LIST folders)
    list(APPEND folders ${sub} ${sub}/ui)
    set(kind_${sub} logic)
    set(uses_${sub} core engine db app text)
    set(kind_${sub}/ui ui)
    set(uses_${sub}/ui "*")
  endif()
endforeach()
foreach(extra IN LISTS VK_LATER_EXTRA)
  string(REPLACE "=" ";" parts "${extra}")
  list(GET parts 0 folder)
  list(GET parts 1 more)
  string(REPLACE "," ";" more "${more}")
  list(APPEND uses_${folder} ${more})
endforeach()

# May `from` use `to`?
function(vk_may_use from to result)
  set(ok FALSE)
  if(from STREQUAL to)
    set(ok TRUE)
  elseif(to IN_LIST folders)
    if("**" IN_LIST uses_${from})
      set(ok TRUE)
    elseif("*" IN_LIST uses_${from} AND (kind_${to} STREQUAL "logic" OR to IN_LIST VK_SHARED_UI))
      set(ok TRUE)
    elseif(to IN_LIST uses_${from})
      set(ok TRUE)
    endif()
  endif()
  set(${result} ${ok} PARENT_SCOPE)
endfunction()

set(violations "")

# --- includes -------------------------------------------------------------
file(GLOB_RECURSE sources RELATIVE ${VK_SRC} ${VK_SRC}/*.h ${VK_SRC}/*.cpp)
list(SORT sources)
set(seen_folders "")
foreach(rel IN LISTS sources)
  get_filename_component(folder ${rel} DIRECTORY)
  if(NOT folder IN_LIST folders)
    list(APPEND violations "${rel}: folder '${folder}' has no entry in the layering table (tests/layering/CheckLayering.cmake)")
    continue()
  endif()
  list(APPEND seen_folders ${folder})
  file(STRINGS ${VK_SRC}/${rel} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(line MATCHES "include[ \t]*\"([^\"]+)\"")
      set(header ${CMAKE_MATCH_1})
      get_filename_component(to ${header} DIRECTORY)
      if(to STREQUAL "")
        continue() # beside the file, in its own folder
      endif()
      vk_may_use(${folder} ${to} ok)
      if(NOT ok)
        list(APPEND violations "${rel}: includes \"${header}\" (${folder} may not use ${to})")
      endif()
    elseif(line MATCHES "include[ \t]*<([^>]+)>" AND kind_${folder} STREQUAL "logic")
      set(header ${CMAKE_MATCH_1})
      string(REGEX REPLACE "^(QtWidgets|QtPrintSupport)/" "" bare "${header}")
      set(widget FALSE)
      if(header MATCHES "^(QtWidgets|QtPrintSupport)(/|$)")
        set(widget TRUE)
      endif()
      foreach(dir IN LISTS VK_WIDGET_DIRS)
        if(NOT bare STREQUAL "" AND EXISTS ${dir}/${bare} AND NOT IS_DIRECTORY ${dir}/${bare})
          set(widget TRUE)
        endif()
      endforeach()
      if(widget)
        list(APPEND violations "${rel}: includes the widget header <${header}> in the logic folder ${folder}")
      endif()
    endif()
  endforeach()
endforeach()

# --- links ----------------------------------------------------------------
file(STRINGS ${VK_LINKS} link_lines)
set(libraries "")
foreach(line IN LISTS link_lines)
  string(REPLACE "|" ";" parts "${line}")
  list(POP_FRONT parts target folder)
  string(REPLACE "," ";" links "${parts}")
  list(APPEND libraries ${target})
  set(folder_${target} ${folder})
  set(links_${target} ${links})
endforeach()

foreach(target IN LISTS libraries)
  set(folder ${folder_${target}})
  if(NOT folder IN_LIST folders)
    list(APPEND violations "${target}: built from folder '${folder}', which has no entry in the layering table")
    continue()
  endif()
  foreach(link IN LISTS links_${target})
    if(link MATCHES "^vk_")
      if(NOT DEFINED folder_${link})
        list(APPEND violations "${target}: links ${link}, which is no library of src/")
        continue()
      endif()
      vk_may_use(${folder} "${folder_${link}}" ok)
      if(NOT ok)
        list(APPEND violations "${target}: links ${link} (${folder} may not use ${folder_${link}})")
      endif()
    endif()
  endforeach()
  if(kind_${folder} STREQUAL "logic")
    # Link closure over our own libraries.
    set(closure ${target})
    set(queue ${target})
    while(queue)
      list(POP_FRONT queue current)
      foreach(link IN LISTS links_${current})
        if(NOT link IN_LIST closure)
          list(APPEND closure ${link})
          if(DEFINED links_${link})
            list(APPEND queue ${link})
          endif()
        endif()
      endforeach()
    endwhile()
    foreach(qt Qt6::Widgets Qt6::PrintSupport Qt::Widgets Qt::PrintSupport)
      if(qt IN_LIST closure)
        list(APPEND violations "${target}: the logic library links ${qt} (through its link closure)")
      endif()
    endforeach()
  endif()
endforeach()

list(REMOVE_DUPLICATES seen_folders)
list(LENGTH sources n_sources)
list(LENGTH libraries n_libraries)
if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Layering violations:\n  ${text}")
endif()
list(JOIN seen_folders ", " folder_text)
message(STATUS "Layering kept: ${n_sources} files in ${folder_text}; ${n_libraries} libraries")
