// adb's verdicts from its exit status and its lines, fed the texts adb really prints:
// old (output on standard output, "Success" on standard error 2015-2017) and new
// (transfers on standard error since 35.0.2), adb.exe's prefix and "\r\n" line ends,
// "\r\r\n" from old devices, a summary printed before the error for the same file.

#include "bridge/adb_verdict.h"

#include <gtest/gtest.h>

namespace {

ToolRun ran(int exitCode, const std::string& output) { return ToolRun{output, exitCode, true}; }

struct Case {
  int exitCode;
  std::string output;
  bool succeeded;
};

TEST(AdbVerdict, SuccessOnlyWithStatusZeroAndNoErrorLine) {
  const Case cases[] = {
      // Success: status 0 and nothing that reports a failure.
      {0, "", true},
      {0, "C:\\tmp\\big.bin: 1 file pushed, 0 skipped. 33.9 MB/s (12345678 bytes in 0.347s)\r\n", true},
      {0, "/sdcard/DCIM/: 120 files pulled, 0 skipped. 35.2 MB/s (734003200 bytes in 19.882s)\n", true},
      {0, "Performing Streamed Install\r\nSuccess\r\n", true},
      {0, "* daemon not running; starting now at tcp:5037\n* daemon started successfully\nSuccess\n", true},
      {0, "adb: warning: skipping special file '/sdcard/fifo' (mode = 0o10644)\n/sdcard/: 3 files pulled, 0 skipped.\n",
       true},
      {0, "adb.exe: warning: skipping special file '/sdcard/fifo' (mode = 0o10644)\r\n", true},
      // A file whose name holds an error's words is still only a summary.
      {0, "/sdcard/Permission denied.txt: 1 file pulled, 0 skipped.\n", true},
      {0, "restarting adbd as root\n", true},
      {0, "disconnected 192.168.3.9:5555\r\n", true},
      // A failing status alone decides, whatever was printed.
      {1, "", false},
      {1, "x: 1 file pushed, 0 skipped. 3.3 MB/s (765 bytes in 0.000s)\n", false},
      {1, "Success\n", false},
      {255, "", false},
      {-1, "", false},
      // The summary of a file comes before that file's error.
      {1,
       "BUILD: 1 file pushed, 0 skipped. 3.3 MB/s (765 bytes in 0.000s)\nadb: error: failed to copy 'BUILD' to "
       "'./data/local/tmp/BUILD': remote fchown() failed uid: 0 gid: 0: Operation not permitted\n",
       false},
      {0,
       "BUILD: 1 file pushed, 0 skipped. 3.3 MB/s (765 bytes in 0.000s)\r\nadb: error: failed to copy 'BUILD' to "
       "'./data/local/tmp/BUILD': remote fchown() failed uid: 0 gid: 0: Operation not permitted\r\n",
       false},
      // After a failure adb may flush a stale progress line.
      {0,
       "adb: error: failed to copy 'a' to '/sdcard/a': remote write failed: No space left on device\n[ 42%] "
       "/sdcard/a\n",
       false},
      // Install: "adb: " up to 35.x, "adb.exe: " on Windows since 36.0.0.
      {0, "Performing Streamed Install\nadb: failed to install x.apk: Failure [INSTALL_FAILED_VERSION_DOWNGRADE]\n",
       false},
      {0, "adb.exe: failed to install .\\x.apk: Failure [INSTALL_FAILED_USER_RESTRICTED: Install canceled by user]\r\n",
       false},
      {0, "ADB.EXE: failed to install x.apk: Failure [INSTALL_FAILED_TEST_ONLY: installPackageLI]\r\n", false},
      {0,
       "adb: failed to install C:\\path\\to\\apk.apk: \nException occurred while executing 'install':\n"
       "android.os.ParcelableException: java.io.IOException: Requested internal only, but not enough space\n",
       false},
      {0,
       "adb: failed to finalize session\nFailure [INSTALL_FAILED_INVALID_APK: Split null was defined multiple times]\n",
       false},
      // The package manager of old devices answered its failures with status 0.
      {0, "\tpkg: /data/local/tmp/x.apk\r\r\nFailure [INSTALL_FAILED_ALREADY_EXISTS]\r\r\n", false},
      {0, "Failure [not installed for 0]\n", false},
      {0, "Failure [DELETE_FAILED_INTERNAL_ERROR]\r\n", false},
      {0, "Error: device is still booting.\n", false},
      {0, "\nException occurred while executing 'list':\njava.lang.SecurityException: Shell does not have permission\n",
       false},
      // The server's refusals.
      {1, "error: device offline\r\n", false},
      {0, "error: no devices/emulators found\n", false},
      {1, "adb.exe: device unauthorized.\r\nThis adb server's $ADB_VENDOR_KEYS is not set\r\n", false},
      // Transfer errors of every age: adb's prefix, and before 2016 none at all.
      {1, "adb: error: failed to stat remote object '/vendor/overlay/x.apk': Permission denied\n", false},
      {1, "adb: error: cannot create file/directory 'C:\\nope\\x': No such file or directory\r\n", false},
      {1, "failed to copy 'a' to 'b': couldn't create file: Read-only file system\n", false},
      {1, "adb: error: failed to copy 'a' to '/cache/recovery/a': remote No space left on device\n", false},
      // A device too old to pass the shell's status on: status 0, the device's own words.
      {0, "rm: /sdcard/x: Permission denied\r\r\n", false},
      {0, "rm: /sdcard/x: No such file or directory\n", false},
      {0, "mkdir: '/sdcard/a': File exists\n", false},
      {0, "mv: bad '/sdcard/x.apk': Read-only file system\n", false},
      {0, "/system/bin/sh: remount: inaccessible or not found\n", false},
      {0, "/system/bin/sh: remount: not found\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    EXPECT_EQ(adbSucceeded(c.exitCode, c.output), c.succeeded) << "status " << c.exitCode;
    EXPECT_EQ(adbSucceeded(ran(c.exitCode, c.output)), c.succeeded);
  }
}

TEST(AdbVerdict, AToolThatDidNotStartNeverSucceeded) {
  EXPECT_FALSE(adbSucceeded(ToolRun{}));
  EXPECT_FALSE(adbSucceeded(ToolRun{"Success\n", 0, false}));
}

TEST(AdbVerdict, TheFailureLineIsTheLastErrorElseTheLastLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"BUILD: 1 file pushed, 0 skipped.\r\nadb: error: failed to copy 'BUILD' to 'x': remote fchown() failed\r\n",
       "adb: error: failed to copy 'BUILD' to 'x': remote fchown() failed"},
      {"adb: error: failed to copy 'a' to 'b': remote write failed: No space left on device\n[ 42%] /sdcard/a\n",
       "adb: error: failed to copy 'a' to 'b': remote write failed: No space left on device"},
      {"* daemon not running; starting now at tcp:5037\n* daemon started successfully\ntimeout expired\n",
       "timeout expired"},
      {"* daemon started successfully\r\n", ""},
      {"   \r\n\r\r\n", ""},
      {"", ""},
  };
  for (const auto& [output, line] : cases) EXPECT_EQ(failureLine(output), line) << output;
}

// Install and uninstall: adb succeeded and the package manager said "Success", on
// whichever stream that adb version used.
TEST(AdbVerdict, PackageCommands) {
  const Case cases[] = {
      {0, "Performing Streamed Install\nSuccess\n", true},
      {0, "Success\r\n", true},
      {0, "\tpkg: /data/local/tmp/x.apk\r\r\nSuccess\r\r\n", true},
      {0, "* daemon not running; starting now at tcp:5037\n* daemon started successfully\nSuccess\n", true},
      {1, "Success\n", false},
      {0, "", false},
      {0, "Performing Streamed Install\n", false},
      {0, "success\n", false},
      {1, "adb: failed to install x.apk: Failure [INSTALL_FAILED_INSUFFICIENT_STORAGE]\n", false},
      {0, "Success\nadb: error: closed\n", false},
      {0, "Failure [only root can delete system app for a particular user]\n", false},
      {1, "The -k option uninstalls the application while retaining the data/cache.\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(packageCommandSucceeded(ran(c.exitCode, c.output)), c.succeeded) << c.output;
}

TEST(AdbVerdict, SummariesOfEveryAdbAge) {
  for (const char* line :
       {"x: 1 file pushed, 0 skipped. 3.3 MB/s (765 bytes in 0.000s)", "/sdcard/empty.txt: 1 file pulled, 0 skipped.",
        "3 files pushed, 0 skipped. 41.0 MB/s (1 bytes in 1.000s)",
        "x: 2 files pushed. 734 files skipped. 6.5 MB/s (1 bytes in 1.000s)", "1234 KB/s (5678 bytes in 0.100s)"}) {
    EXPECT_TRUE(isTransferSummary(line)) << line;
    EXPECT_FALSE(isAdbErrorLine(line)) << line;
  }
  for (const char* line :
       {"Success", "[ 42%] /sdcard/big.bin", "adb: error: pushed nothing", "restarting adbd as root",
        " file pushed, 0 skipped. Permission denied"}) {  // no count: not a summary, whatever its blanks
    EXPECT_FALSE(isTransferSummary(line)) << line;
  }
  EXPECT_TRUE(isAdbErrorLine(" file pushed, 0 skipped. Permission denied"));
}

}  // namespace
