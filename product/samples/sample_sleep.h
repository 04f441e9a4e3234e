// Pauses the program when its command line asks for it with "--sleep-ms=N".
#pragma once

void sleep_if_asked();
