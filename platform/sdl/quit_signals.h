// SIGINT and SIGTERM end the program wherever the game waits: they are
// taken by a thread of their own and posted to SDL as a quit event, which
// wakes the key wait like any other event.
#pragma once

namespace chess::sdl {

// Call first in main, before SDL starts any thread: blocks both signals in
// every thread to come.
void BlockQuitSignals();
// Call once SDL's events run: from here on the signals become quit events
// (one that came in between is still pending and is taken then).
void PostQuitSignalsToSdl();
// Call before SDL_Quit: a signal that comes later is left pending, and the
// process ends with it unhandled and harmless.
void StopPostingQuitSignals();
// Call once the window is made: a signal taken before then is posted again,
// as making the window dropped the events queued.
void PostQuitAgainIfSignalled();

}  // namespace chess::sdl
