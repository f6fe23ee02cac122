# Rasterises the art of the game's first screens for the usual window sizes into OUT beside the
# executable, where a first start reads it instead of rasterising it (ArtCache.h). Run after each
# link of the game: headless --screenshot runs keep their art in a cache, and OUT is that cache.
#
#   cmake -DTAMBLOR=<game> -DOUT=<folder> "-DSIZES=540x960;1080x1920" -P PrebuildArt.cmake
#
# A run that fails costs a first start its head start, never the build: it says so and goes on.
file(REMOVE_RECURSE "${OUT}")
get_filename_component(work "${OUT}.work" ABSOLUTE)
# Frame 1 is the loading screen a window shows first; 3 s in, the menu it gives way to.
foreach(size IN LISTS SIZES)
  foreach(frames IN ITEMS 1 180)
    file(REMOVE_RECURSE "${work}")
    file(MAKE_DIRECTORY "${work}")
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env TAMBLOR_ART_CACHE=${OUT} TAMBLOR_ART_PREBUILT= TAMBLOR_WINDOW_SIZE=${size}
              SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
              "${TAMBLOR}" --headless --seed 1 --data-dir "${work}/data" --frames ${frames}
              --screenshot "${work}/shot.png"
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE problem)
    if(NOT status EQUAL 0)
      message(WARNING "prebuilt art for ${size} (${frames} frames) not made: ${status} ${problem}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${work}")
