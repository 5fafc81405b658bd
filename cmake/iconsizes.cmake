# The sizes of the PNG icons made for the hicolor theme, in pixels.
set(TICKWELL_ICON_SIZES 16 22 24 32 48 64 128 256)
