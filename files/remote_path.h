// Paths on the device and the adb command lines that carry them.
//
// A device path is kept in the device's own bytes (UTF-8) and shown through
// decodeOutput. In a command it is quoted for the device's shell (adb joins the words
// after "shell" with spaces and the device's sh parses the result), and the whole
// command line is run directly, without the computer's interpreter, in UTF-8, so no
// character of a name is read by anything but the device's shell as one word. Pure,
// safe from any thread.
#pragma once

#include <string>
#include <string_view>

// Where the browser starts and above which "返回上级" does not climb.
inline constexpr char kStorageHome[] = "/sdcard/";

// One directory up: the pieces between "/" without the last one, each empty piece
// skipped, joined as "/" + piece, then a final "/". "/sdcard/a/b/" gives "/sdcard/a/",
// "/storage/", "/" and "" give "/". Byte-exact on UTF-8: "/" is never inside a character.
std::string parentDirectory(std::string_view directory);

// A directory inside `directory` (which ends in "/"): the two joined, then "/".
std::string childDirectory(std::string_view directory, std::string_view name);

// The process command line of "adb -s <target> <arguments>" from the tool directory
// (code page 936, as AdbBridge keeps it): UTF-8 throughout, the target one argument.
// `target` and `arguments` are UTF-8 already.
std::string adbLine(const std::string& toolDirectory, const std::string& target, const std::string& arguments);

// "adb -s <target> shell <command>", the shell command one argument that adb passes on
// whole. Device paths inside `command` must be written with quoteForSh.
std::string adbShellLine(const std::string& toolDirectory, const std::string& target, const std::string& command);
