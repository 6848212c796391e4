# `cmake --install build --prefix PREFIX`: the runner, the game's shared
# library, the generated level and asset packs, and the desktop entry with its
# icon in the freedesktop places.
install(TARGETS sudoku RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS sudoku_shared LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
# The build's bookkeeping (stamps, half-written files) stays behind.
install(DIRECTORY ${SUDOKU_CONTENT_DIR}/ DESTINATION ${SUDOKU_INSTALL_CONTENT_DIR}
        PATTERN ".stamp" EXCLUDE
        PATTERN ".assets-stamp" EXCLUDE
        PATTERN "*.tmp" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/desktop/sudoku.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon is the asset pack's emblem, drawn at each size (tools/assetgen/Title.cpp).
foreach(size 32 48 64 128 256)
  install(FILES ${SUDOKU_CONTENT_DIR}/etc/icon_${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME sudoku.png)
endforeach()
