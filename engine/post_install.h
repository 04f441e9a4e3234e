// What the installation hands over to the product.
#pragma once

// Starts InstallDir\fileName with no arguments, a new console, a normally
// shown window and the installer's own working folder. Does not wait.
void LaunchInstalledProgram(const wchar_t* fileName);
