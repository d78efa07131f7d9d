# Tests of the tilekeep executable itself. Included from tests/CMakeLists.txt.

# Runs a command under xvfb-run and keeps the command's own exit status.
set(_in_xvfb ${CMAKE_SOURCE_DIR}/tests/render/window/InXvfb.sh)
# The window checks below start tilekeep through it.
function(tk_window_check target)
  target_link_libraries(${target} PRIVATE fmt::fmt)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE TILEKEEP_IN_XVFB="${_in_xvfb}")
  tk_warnings(${target})
endfunction()

# Runs tilekeep under xvfb-run for a screenshot and checks the picture against the level file;
# exits 77 (skipped) when there is no X server to be had.
add_executable(render_screenshot_check ${CMAKE_SOURCE_DIR}/tests/render/window/ScreenshotCheck.cpp)
tk_window_check(render_screenshot_check)
target_link_libraries(render_screenshot_check PRIVATE nlohmann_json::nlohmann_json)

set(_shots ${CMAKE_BINARY_DIR}/screenshots)
# Portrait with the default window size, landscape with --size; 3 s in, when the level banner has
# slid away again.
add_test(NAME tilekeep_screenshot_portrait
  COMMAND render_screenshot_check --tilekeep $<TARGET_FILE:tilekeep> --assets ${CMAKE_SOURCE_DIR}/assets
          --level 1 --seed 3 --frames 180 --expect-size 540x960 --out ${_shots}/level1_540x960.png)
add_test(NAME tilekeep_screenshot_landscape
  COMMAND render_screenshot_check --tilekeep $<TARGET_FILE:tilekeep> --assets ${CMAKE_SOURCE_DIR}/assets
          --level 1 --seed 3 --frames 180 --size 1280x720 --out ${_shots}/level1_1280x720.png)
# A level at 540 x 960 with its HUD: the counters' text, the four build buttons, the board
# clear of the bars.
add_test(NAME tilekeep_screenshot_hud
  COMMAND render_screenshot_check --tilekeep $<TARGET_FILE:tilekeep> --assets ${CMAKE_SOURCE_DIR}/assets
          --level 3 --seed 2 --frames 180 --expect-size 540x960 --hud --out ${_shots}/level3_hud_540x960.png)
# Mesa's dlopen'd drivers leave allocations LeakSanitizer cannot attribute (they show as
# unknown modules), so the window tests run without leak checking; every other suite keeps it.
set_tests_properties(tilekeep_screenshot_portrait tilekeep_screenshot_landscape
  tilekeep_screenshot_hud PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK xvfb
  ENVIRONMENT "TILEKEEP_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")

# Bad command lines: a usage message and exit code 2, before any window opens.
add_test(NAME tilekeep_rejects_bad_arguments
  COMMAND ${CMAKE_COMMAND} -DTILEKEEP=$<TARGET_FILE:tilekeep>
          -P ${CMAKE_SOURCE_DIR}/tests/render/window/BadArguments.cmake)

# The interface demo's widgets, checked by their pixels.
add_executable(ui_screenshot_check ${CMAKE_SOURCE_DIR}/tests/render/window/UiScreenshotCheck.cpp)
tk_window_check(ui_screenshot_check)
add_test(NAME tilekeep_screenshot_ui_demo
  COMMAND ui_screenshot_check --tilekeep $<TARGET_FILE:tilekeep> --out ${_shots}/ui_demo_540x960.png)
set_tests_properties(tilekeep_screenshot_ui_demo PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK xvfb
  ENVIRONMENT "TILEKEEP_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")

# A person's pointer on level 1 (xdotool under Xvfb): a farm dragged onto the human's empty
# tile is built and paid for, a tap turns the human's unit, a drop on a red tile builds nothing,
# and the tutorial's hand shows the farm's way while the match is frozen until the farm stands.
foreach(_case build tap enemy tutorial)
  add_test(NAME tilekeep_pointer_${_case}
    COMMAND bash ${_in_xvfb} -s "-screen 0 1280x1024x24" --
            bash ${CMAKE_SOURCE_DIR}/tests/render/window/PointerTest.sh $<TARGET_FILE:tilekeep>
            ${_case} ${CMAKE_BINARY_DIR}/test-data/pointer)
  set_tests_properties(tilekeep_pointer_${_case} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK xvfb
    ENVIRONMENT "TILEKEEP_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endforeach()

# Sound really plays: the disk audio driver's file holds the music with the switches on and
# silence with both switched off in the prefs.
add_executable(render_sound_check ${CMAKE_SOURCE_DIR}/tests/render/window/SoundCheck.cpp)
tk_window_check(render_sound_check)
foreach(_switches on off)
  add_test(NAME tilekeep_sound_switches_${_switches}
    COMMAND render_sound_check --tilekeep $<TARGET_FILE:tilekeep> --switches ${_switches}
            --out ${CMAKE_BINARY_DIR}/test-data/sound)
  set_tests_properties(tilekeep_sound_switches_${_switches} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK xvfb
    ENVIRONMENT "TILEKEEP_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endforeach()

# A broken level file: its message on screen, exit 1 in a screenshot run, the file named.
add_test(NAME tilekeep_broken_level_exits_1
  COMMAND ${CMAKE_COMMAND} -DTILEKEEP=$<TARGET_FILE:tilekeep>
          -DSOURCE_ASSETS=${CMAKE_SOURCE_DIR}/assets -DWORK=${CMAKE_BINARY_DIR}/test-data/broken-level
          -P ${CMAKE_SOURCE_DIR}/tests/render/window/BrokenLevel.cmake)
set_tests_properties(tilekeep_broken_level_exits_1 PROPERTIES
  TIMEOUT 180 RESOURCE_LOCK xvfb ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")

# The game as a player starts it: its screenshot at frame 2 is the loading splash, and a later
# one shows the match.
add_executable(splash_screenshot_check ${CMAKE_SOURCE_DIR}/tests/render/window/SplashScreenshotCheck.cpp)
tk_window_check(splash_screenshot_check)
add_test(NAME tilekeep_screenshot_splash
  COMMAND splash_screenshot_check --tilekeep $<TARGET_FILE:tilekeep> --out-dir ${_shots}/splash)
set_tests_properties(tilekeep_screenshot_splash PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK xvfb
  ENVIRONMENT "TILEKEEP_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")

# The game started as a player starts it: the loading splash, then an active match.
add_test(NAME tilekeep_starts_through_the_splash
  COMMAND bash ${_in_xvfb} -s "-screen 0 1280x1024x24" --
          bash ${CMAKE_SOURCE_DIR}/tests/render/window/SplashTest.sh $<TARGET_FILE:tilekeep>
          ${CMAKE_BINARY_DIR}/test-data/splash)
set_tests_properties(tilekeep_starts_through_the_splash PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK xvfb
  ENVIRONMENT "TILEKEEP_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")

# The debug panel's key and its Next level button, with X key and pointer events.
add_test(NAME tilekeep_debug_panel_key
  COMMAND bash ${_in_xvfb} -s "-screen 0 1280x1024x24" --
          bash ${CMAKE_SOURCE_DIR}/tests/render/window/DebugPanelTest.sh $<TARGET_FILE:tilekeep>
          ${CMAKE_BINARY_DIR}/test-data/debug-panel)
set_tests_properties(tilekeep_debug_panel_key PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK xvfb
  ENVIRONMENT "TILEKEEP_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")

# The match popovers pressed with a real pointer: a lost test level given up is built again, a
# won one continues to the next level and stores it, the music switched off in the pause
# popover is still off when the game starts again on the same data folder, and the rewarded ad
# of the second chance gives the human's tiles back when watched to its end and nothing when
# closed early.
foreach(_case lose win music ad adclose)
  add_test(NAME tilekeep_popover_${_case}
    COMMAND bash ${_in_xvfb} -s "-screen 0 1280x1024x24" --
            bash ${CMAKE_SOURCE_DIR}/tests/render/window/PopoverTest.sh $<TARGET_FILE:tilekeep>
            ${_case} ${CMAKE_BINARY_DIR}/test-data/popovers)
  set_tests_properties(tilekeep_popover_${_case} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK xvfb
    ENVIRONMENT "TILEKEEP_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endforeach()

# Each popover drawn over the dimmed game, in portrait and in landscape.
add_executable(popover_screenshot_check
  ${CMAKE_SOURCE_DIR}/tests/render/window/PopoverScreenshotCheck.cpp)
tk_window_check(popover_screenshot_check)
foreach(_shot win:540x960 lost:540x960 defeat:540x960 pause:540x960 lost:1280x720)
  string(REPLACE ":" ";" _parts ${_shot})
  list(GET _parts 0 _popover)
  list(GET _parts 1 _size)
  add_test(NAME tilekeep_screenshot_popover_${_popover}_${_size}
    COMMAND popover_screenshot_check --tilekeep $<TARGET_FILE:tilekeep> --popover ${_popover}
            --size ${_size} --out ${_shots}/popover_${_popover}_${_size}.png)
  set_tests_properties(tilekeep_screenshot_popover_${_popover}_${_size} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK xvfb
    ENVIRONMENT "TILEKEEP_ASSETS=${CMAKE_SOURCE_DIR}/assets;ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endforeach()
