// The one place every answer of a tool passes: the runners (console_runner.h) and the
// long-running device tracker hand what a tool printed, standard error included, to
// one watcher that the program installs at start-up. It lets the program notice a
// text in any answer (adb's server being replaced) without each feature looking.
//
// Safe from any thread. The watcher is called on the thread that captured the answer,
// outside any lock of this file; it must be safe from any thread itself.
#pragma once

#include <functional>
#include <string>

using AnswerWatcher = std::function<void(const std::string& answer)>;

// Installs the watcher, replacing the one before; an empty watcher stops watching.
void setAnswerWatcher(AnswerWatcher watcher);

// Hands an answer (or a piece of a long-running tool's output) to the watcher.
void noticeAnswer(const std::string& answer);
