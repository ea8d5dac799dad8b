#pragma once
// The main window's header, there so that the includes of
// i2c/panels/io/reaches_main.h reach a file as they would in the tree.
