# The skin (picture loading, surfaces, skinned controls, page painters, window
# shapes and fades) as the static library kavrin_skin, and the gallery
# program that shows every piece on real windows. Included from
# cmake/windows_tree.cmake in both Windows trees. Its Wine tests are in
# tests/win/skin_tests.cmake.

# The pictures every program that draws the skin embeds (resources/skin.rc).
set(KAVRIN_SKIN_RC ${CMAKE_SOURCE_DIR}/resources/skin.rc)
file(GLOB KAVRIN_SKIN_PICTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/skin/2*.*)
set_property(SOURCE ${KAVRIN_SKIN_RC} APPEND PROPERTY OBJECT_DEPENDS ${KAVRIN_SKIN_PICTURES})

add_library(kavrin_skin STATIC
  platform/gdiplus_decoder.cpp
  platform/static_superclass.cpp
  platform/window_base.cpp
  skin/check_button.cpp
  skin/click_notification.cpp
  skin/control_paint.cpp
  skin/dialog_backgrounds.cpp
  skin/fade.cpp
  skin/fade_curve.cpp
  skin/handle_set.cpp
  skin/image_controls.cpp
  skin/my_static_ctrl.cpp
  skin/page_backgrounds.cpp
  skin/percent_static.cpp
  skin/pixel_blend.cpp
  skin/png_button.cpp
  skin/progress_animation.cpp
  skin/progress_bar.cpp
  skin/skin_font.cpp
  skin/skin_image.cpp
  skin/skin_surface.cpp
  skin/subscribers.cpp
  skin/text_button.cpp
  skin/window_shape.cpp
)
target_include_directories(kavrin_skin PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(kavrin_skin PRIVATE ${KAVRIN_SMALL_CODE})
# GDI+ decodes the pictures; AlphaBlend and TransparentBlt are gdi32's
# GdiAlphaBlend and GdiTransparentBlt (msimg32 only forwards to them).
target_link_libraries(kavrin_skin PUBLIC gdiplus ole32 gdi32 user32)
# The progress tick is computed in IEEE double precision; on i686 the x87
# unit's 80-bit registers could round differently, so that file uses SSE2.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set_source_files_properties(skin/progress_animation.cpp PROPERTIES COMPILE_OPTIONS "-msse2;-mfpmath=sse")
endif()

# The gallery: every control and painter on real windows, saved as
# screenshots (scripts/lib/gallery.sh runs it under Wine).
add_executable(kavrin_skin_gallery WIN32
  skin/gallery/gallery_main.cpp
  skin/gallery/gallery_window.cpp
  skin/gallery/screen_capture.cpp
  ${KAVRIN_SKIN_RC}
)
target_link_libraries(kavrin_skin_gallery PRIVATE kavrin_skin shell32)
target_include_directories(kavrin_skin_gallery PRIVATE ${CMAKE_SOURCE_DIR}/resources)
target_link_options(kavrin_skin_gallery PRIVATE -municode)
