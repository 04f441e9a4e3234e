// A header that follows the house style: the format check passes it.
#pragma once

int Step(int a, int b);
