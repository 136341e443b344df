// adb's server being replaced: when a client of one version meets a server of another
// (another program's adb, of another version, was running), the client kills that
// server and starts its own, printing "... doesn't match this client ...; killing...".
// The other program's devices drop; the log tells the user why.
#pragma once

#include "context/controls.h"

#include <string>

// Logs one line explaining the replacement when the answer holds adb's notice. Any
// thread; meant as the program's answer watcher (host/answer_watch.h).
void explainServerMismatch(Controls& ui, const std::string& answer);
