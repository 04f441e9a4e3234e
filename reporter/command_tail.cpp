/*
 * Skips the program token of a narrow command line, quoted or bare, and the blanks after it, and
 * returns a pointer to the rest.
 */
#include "reporter/command_tail.h"

const char* CommandTail(const char* commandLine) {
    if (commandLine == nullptr) return "";
    const char* p = commandLine;
    if (*p == '"') {
        ++p;
        while (*p != '\0' && *p != '"') ++p;
        if (*p == '"') ++p;  // an unterminated quote takes the whole line
    } else {
        while (*p != '\0' && *p != ' ' && *p != '\t') ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}
