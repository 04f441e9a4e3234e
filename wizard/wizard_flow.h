// The order of the wizard's pages, in one place: which page follows which,
// on which thread, modal or modeless, and what each page's fade-out leads
// to. A page asks for a step once its own checks have passed and tells the
// flow when one of its fade-outs has ended; no page opens another.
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
//   progress  modal on the thread that      done     at 100 % its bar starts the fade-out; the
//             asked, owned by the active             page stays, transparent, and the finish
//             window                                 page runs modally over it
//   finish    modal on the same thread      done     its fade-in starts the fade-out; hidden,
//                                                    it starts the product when the build asks
//                                                    and ends the process with 0
//
// The order other programs see follows from it: the welcome page's window
// (with MAIN_WINDOW_MARK) exists until the process ends, and every end of the
// wizard is an end of the process from inside a page.
#pragma once

#include <windows.h>

enum class WizardPage : unsigned char { None, Welcome, Options, Progress, Finish };

enum class FlowStep : unsigned char { Express, Custom, Next, Back, Cancel, Done };

// Creates the welcome page modeless on this (the main) thread, marks it with
// MAIN_WINDOW_MARK, shows it with `showCommand` and runs the thread's message
// loop. Normally it does not come back: a page ends the process. 0 when the
// page cannot be made, else the loop's result.
int RunWelcomePage(int showCommand);

// Takes `step` from `page` (its window and fade counter): starts the page's
// fade-out for the step and opens what follows. Express and Next do not come
// back until the progress page's modal loop ends, which in normal operation
// it never does. False when the step was not taken: the options page's
// thread could not start, or the page has no such step (Done is reported
// through PageFadedOut).
bool AskFlow(WizardPage page, FlowStep step, HWND window, int& fadeStep);

// Called when `page`'s fade-out with timer `timerId` has had its last tick:
// hides the page, ends its modal loop, opens the finish page or ends the
// process, as the step that started the fade-out asks. A timer that starts
// no fade-out of that page is ignored.
void PageFadedOut(WizardPage page, HWND window, UINT timerId);
