#pragma once

// The program: the main block, which creates the two windows and runs the message loop, and the
// entry point that puts it on the X display.

#include "platform/desktop/desktop.h"

// The units' start-up, before the main block: the component classes, the resources and the form
// reader, and the program icon on the application object.
void InitializeProgram();

// The main block, on the application object that RunTickmeter has created: initialise, title,
// the main window, the about box, the message loop.
void Tickmeter();

// The whole program on a desktop: the application object with the program icon, the main block,
// teardown. 0 after a normal end; 1 after a failed start-up, once its "Application Error" box has
// been closed.
int RunTickmeter(desktop::Desktop&);

// The program on the X display named by $DISPLAY: 1 with a message on standard error when there is
// none.
int TickmeterMain();
