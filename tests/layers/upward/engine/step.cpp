// An engine step that reaches up into the wizard: the check refuses it.
#include "engine/step.h"

#include "platform/win_handles.h"
#include "wizard/page.h"
// Found only through an include path, so it names no folder.
#include "page.h"
