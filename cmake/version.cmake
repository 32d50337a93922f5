# The game's version: the one place the program, the Debian package and the Windows installer read it.
set(TOVANI_VERSION 0.1.0)
