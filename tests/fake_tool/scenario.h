// Scenarios of the fake adb / aapt / scrcpy, and the run directory tests put them in.
//
// One fake program (fake_tool) is copied into a test's run directory under a tool's
// name (adb, aapt, scrcpy; with ".exe" on Windows). It reads <name>.scenario beside
// itself, joins its arguments with single spaces, plays the first rule whose pattern
// matches ("*" stands for any run of characters, every other character for itself),
// and appends one line per invocation to <name>.calls. When no rule matches it prints
// nothing and exits with 0.
//
// A rule is a list of steps played in order, after an optional delay: text written to
// standard output or standard error (each "\n" written as the platform's pipe line
// break, "\r\n" on Windows like adb.exe's text-mode pipes; nothing is added, so a text
// without a final "\n" ends without one), exact raw bytes (zero bytes, invalid UTF-8),
// one byte repeated many times (very large output), many lines of one length (words
// of nine letters and a space, each line ended by the pipe line break), pauses that
// keep the tool running, a copy of the fake started with other arguments and not
// waited for (a tool's own child: it shares the tool's standard streams), and a wait
// until the test releases the tool by creating a file beside it (TestRunDir::release),
// so that a test orders events without guessing how long anything takes. Then the
// tool exits with the rule's exit code. A rule may answer only the n-th call whose
// arguments match its pattern (counting the calls recorded so far, this one
// included), so that a later call answers differently.
//
// The scenario file, one item a line (texts C-escaped: \\ \" \n \r \t \xHH, taking
// the rest of the line):
//   on <pattern>                          starts a rule
//   delay <ms>                            exit <code>
//   call <n>                              only the n-th matching call
//   write <1|2> text <text>               "\n" written as the pipe line break
//   write <1|2> raw <bytes>               exactly these bytes
//   repeat <1|2> <count> <byte>
//   lines <1|2> <count> <length>          each line <length> bytes and the line break
//   sleep <ms>
//   start <arguments>                     a copy of the fake, arguments split at spaces
//   waitfor <file name>                   until the file exists beside the fake
//
// This file is compiled into the fake tool, the unit tests and the benchmark; it is
// plain data and files, with no thread of its own.
#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

struct FakeCall;

struct FakeStep {
  enum class Kind { Write, Repeat, Sleep, Lines, StartCopy, WaitForFile };
  Kind kind = Kind::Write;
  int stream = 1;                    // 1: standard output, 2: standard error
  bool translateLineBreaks = false;  // Write: "\n" becomes the platform's pipe line break
  // Write: the bytes; Repeat: the one byte repeated; StartCopy: the arguments;
  // WaitForFile: the file's name.
  std::string bytes;
  std::size_t count = 0;       // Repeat: how many bytes in all; Lines: how many lines
  std::size_t lineLength = 0;  // Lines: bytes of each line before its line break
  int milliseconds = 0;        // Sleep
};

class FakeRule {
 public:
  explicit FakeRule(std::string pattern) : pattern_(std::move(pattern)) {}

  FakeRule& out(const std::string& text);
  FakeRule& err(const std::string& text);
  FakeRule& rawOut(const std::string& bytes);
  FakeRule& rawErr(const std::string& bytes);
  FakeRule& repeatOut(std::size_t count, char fill);
  FakeRule& repeatErr(std::size_t count, char fill);
  FakeRule& linesOut(std::size_t count, std::size_t length);
  FakeRule& sleepMs(int milliseconds);                // a pause between steps, the tool still running
  FakeRule& startCopy(const std::string& arguments);  // a child of the tool, not waited for
  FakeRule& waitForRelease(const std::string& name);  // until TestRunDir::release(name)
  FakeRule& delayMs(int milliseconds);                // before the first step
  FakeRule& exitCode(int code);
  FakeRule& onlyCall(int n);  // answers the n-th matching call alone

  bool matches(const std::string& joinedArguments) const;

  const std::string& pattern() const { return pattern_; }
  int delay() const { return delay_; }
  int exitCodeValue() const { return exitCode_; }
  int onlyCallValue() const { return onlyCall_; }  // 0: every call
  const std::vector<FakeStep>& steps() const { return steps_; }

 private:
  friend class Scenario;
  FakeRule& add(FakeStep step);

  std::string pattern_;
  int delay_ = 0;
  int exitCode_ = 0;
  int onlyCall_ = 0;
  std::vector<FakeStep> steps_;
};

class Scenario {
 public:
  // Adds a rule; rules are tried in the order they were added. The reference stays
  // valid while the scenario lives.
  FakeRule& on(const std::string& pattern);

  // The first rule matching the arguments joined by single spaces, or null.
  const FakeRule* match(const std::string& joinedArguments) const;
  // The same, where a rule for the n-th call alone matches when `recorded` (the tool's
  // calls so far, this one included) holds n calls that match its pattern.
  const FakeRule* match(const std::string& joinedArguments, const std::vector<FakeCall>& recorded) const;

  std::string serialize() const;
  static Scenario parse(const std::string& text);

  // <folder>/<tool>.scenario. Reading a missing file gives an empty scenario.
  void writeTo(const std::filesystem::path& folder, const std::string& tool) const;
  static Scenario readFrom(const std::filesystem::path& folder, const std::string& tool);

 private:
  std::deque<FakeRule> rules_;
};

// One invocation of a fake tool, as recorded in <tool>.calls.
struct FakeCall {
  std::vector<std::string> arguments;  // after the program name, in the bytes the caller composed
  std::string rawCommandLine;          // Windows: the whole command line received, in UTF-8; POSIX: empty

  std::string joined() const;  // the arguments joined by single spaces, as the rules see them
};

// One line per call: every argument in double quotes with C escapes, separated by
// spaces, then a tab and the raw command line in the same form.
std::string formatCall(const FakeCall& call);
FakeCall parseCall(const std::string& line);
void appendCall(const std::filesystem::path& folder, const std::string& tool, const FakeCall& call);
std::vector<FakeCall> readCalls(const std::filesystem::path& folder, const std::string& tool);

// A fresh folder under the system's temporary folder, removed with everything in it
// when the object goes. Tools are copies of fake_tool from beside the running program.
class TestRunDir {
 public:
  TestRunDir();
  ~TestRunDir();
  TestRunDir(const TestRunDir&) = delete;
  TestRunDir& operator=(const TestRunDir&) = delete;

  const std::filesystem::path& folder() const { return folder_; }

  // The folder as a command line names it (code page 936 on Windows), no trailing separator.
  std::string folderText() const;

  // Installs the fake as `name` answering from `scenario` (a second call replaces the
  // scenario) and returns the tool's command: the folder, a separator and the name.
  std::string addTool(const std::string& name, const Scenario& scenario) const;

  std::vector<FakeCall> calls(const std::string& name) const { return readCalls(folder_, name); }

  // Lets every fake waiting for `name` (FakeRule::waitForRelease) go on.
  void release(const std::string& name) const;

 private:
  std::filesystem::path folder_;
};
