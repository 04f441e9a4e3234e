// The order of the wizard's pages, in one place: which page follows which,
// on which thread, modal or modeless, and what each page's fade-out leads
// to. A page asks for a step once its own checks have passed and tells the
// flow when one of its fade-outs has ended; no page opens another.
//
// The flow also keeps the committed run description (engine/install_run.h).
// A page fills a copy of its own, taken when it opens, and hands it back
// with its step: express, custom and next commit it, back and cancel drop
// it (the welcome page, shown again after back, still has what it
// committed). The progress page gets a copy of the committed run when it is
// made, and the finish page's end starts the product from its folder. The
// committed run has one writer at a time: the main thread until the options
// page's thread starts, then that thread.
//
//   page      thread and form               step     what follows
//   welcome   main thread, modeless, the    express  it fades out and hides; the progress page
//             first page; lives until the            runs modally on the main thread
//             process ends                  custom   the options page starts on a thread of its
//                                                    own, then the welcome page fades out and
//                                                    hides (when the thread cannot start,
//                                                    nothing changes)
//                                           cancel   -100 to the subscribers, fade-out, the
//                                                    process ends
//   options   its own thread, modal over    next     it fades out and hides; the progress page
//             nothing                                runs modally on this thread
//                                           back     the welcome page shows again where this
//                                                    page is; this one fades out, then its modal
//                                                    loop and its thread end
//                                           cancel   as on the welcome page
//   progress  modal on the thread that      done     at 100 % (the end of its bar) it fades out;
//             asked, owned by the active             the page stays, transparent, and the
//             window                                 finish page runs modally over it
//   finish    modal on the same thread      done     at the end of its fade-in it fades out;
//                                                    hidden, it starts the product when the
//                                                    build asks and ends the process with 0
//
// The order other programs see follows from it: the welcome page's window
// (with MAIN_WINDOW_MARK) exists until the process ends, and every end of the
// wizard is an end of the process from inside a page.
#pragma once

#include <windows.h>

#include "engine/install_run.h"
#include "skin/fade.h"

enum class WizardPage : unsigned char { None, Welcome, Options, Progress, Finish };

enum class FlowStep : unsigned char { Express, Custom, Next, Back, Cancel, Done };

// Creates the welcome page modeless on this (the main) thread, marks it with
// MAIN_WINDOW_MARK, shows it with `showCommand` and runs the thread's message
// loop. Normally it does not come back: a page ends the process. 0 when the
// page cannot be made, else the loop's result.
int RunWelcomePage(int showCommand);

// Takes `step` from `page` (its window and fade): commits `filled`, the
// page's run, when given (the pages give it with express, custom and next
// only), starts the page's fade-out for the step and opens what follows.
// Express and Next do not come back until the progress page's modal loop
// ends, which in normal operation it never does. False, with nothing
// started, when the step was not taken: the options page's thread could not
// start (the run is committed all the same), or the page has no such step
// (nothing is committed).
bool AskFlow(WizardPage page, FlowStep step, HWND window, PageFade& fade, const InstallRun* filled = nullptr);

// Called when `page`'s fade-out with timer `timerId` has had its last tick:
// hides the page, ends its modal loop, opens the finish page or ends the
// process, as the step that started the fade-out asks. A timer that starts
// no fade-out of that page is ignored.
void PageFadedOut(WizardPage page, HWND window, UINT timerId);
