// Wireless pairing (Android 11 and later): a phone without a cable is paired once with
// the address and six-digit code of its "Wireless debugging → Pair device with pairing
// code" screen; afterwards it is connected on the port its Wireless debugging screen
// shows (not the pairing port).
//
// 按钮_配对 asks for the pairing address (IP:port) and the code in a form, refuses a
// wrong address or code before anything runs, then runs `adb pair ADDRESS CODE`
// directly (without the command interpreter) on a worker, logs what was sent and the
// answer, and tells the user, in the log and a message box, whether pairing worked.
#pragma once

#include "context/app_context.h"
#include "context/event_args.h"

#include <optional>
#include <string>

// The address typed, without surrounding blanks, when it is an IPv4 address and a port
// (1 to 65535): "192.168.1.7:37891". Nothing otherwise.
std::optional<std::string> pairingAddress(const std::string& typed);

// True for exactly six digits (a leading 0 is a digit like any other).
bool isPairingCode(const std::string& code);

// adb's verdict on a pairing, read from its exit status and its answer (both streams).
// adb exits with 0 after a failed pairing too: its answer tells them apart.
enum class PairingOutcome {
  Paired,       // "Successfully paired to H:P [guid=...]", adb succeeded (adb_verdict.h)
  WrongCode,    // "Failed: Wrong password or connection was dropped."
  Unreachable,  // "Failed: Unable to start pairing client." (nothing listens there)
  Failed,       // anything else: an adb without pairing, a server error, no answer
};
PairingOutcome pairingOutcome(int exitCode, const std::string& answer);

// 按钮_配对 (window's thread): the form, the checks, then the pairing on a worker; the
// button is disabled until the worker has ended.
void onPairClicked(AppContext& app, const EventArgs& args);
