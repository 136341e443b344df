// What 组合框_设备 shows for adb's device lines: one entry per phone.
//
// adb may list one phone more than once: over USB by its serial number, over WiFi as
// "ip:port", and as found by adb's service discovery
// ("adb-SERIAL-xxxxxx._adb-tls-connect._tcp", a name that holds dots and can hold
// spaces). A phone is told apart by its own serial number: a network entry that is
// ready is asked for ro.serialno; a service-discovery entry that is not ready is known
// by the serial in its name; a USB serial is that number already. Of the lines of
// one phone the entry shows the first that is ready ("device"), so that commands
// address an entry that answers.
//
// Every serial reaches adb as one argument of a program started without the command
// interpreter. The devices are asked side by side, a few adb processes at a time, and
// what a serial answered is remembered while it stays listed (DeviceProperties), so an
// update asks only the devices new to the list. Runs on a worker, which waits until
// every device asked has answered.
#pragma once

#include "context/app_context.h"
#include "devices/device_list.h"

#include <string>
#include <vector>

// A device line and the phone it belongs to.
struct PhoneLine {
  DeviceLine line;
  std::string phone;  // the phone's own serial number, or the line's serial when unknown
};

// True for the serial of a network entry: "host:port" (digits after the last colon) or
// a service-discovery name (ending in "._tcp").
bool isNetworkSerial(const std::string& serial);

// The phone of each line, in adb's order; asks each ready network entry for ro.serialno.
std::vector<PhoneLine> identifyPhones(AppContext& app, const std::vector<DeviceLine>& lines);

// One entry per phone, in the order of each phone's first line: the model (asked of a
// ready device) or the state word, "=>" and the serial of the line shown.
std::vector<DeviceEntry> deviceEntries(AppContext& app, const std::vector<PhoneLine>& phones);
