#!/usr/bin/env python3
"""An Android device emulated over TCP for the tests that drive the real adb.

It speaks adb's transport protocol on 127.0.0.1 (the connection handshake without
authentication, streams opened, written, acknowledged and closed), and answers the
services adb's client uses:

  shell:CMD, shell,v2,...:CMD   a real POSIX shell in a folder that stands for the
                                device's storage (/sdcard, /system, /data), with the
                                shell protocol's separate streams and exit status
                                when "shell_v2" is announced
  exec:cmd package install -S N the streamed install: reads the APK, answers
                                "Success" or the package manager's "Failure [...]"
  sync:                         STAT, STA2, LST2, LIST, LIS2, SEND, RECV, QUIT
  root:, remount:               adbd's own answers; after "restarting adbd as root"
                                the device drops its connections and comes back

Device paths in a shell command are mapped into the storage folder, and the folder's
path is taken out of the answers again. /system refuses writes ("Read-only file
system") until the device is root and remounted; the tools a device has and a
computer lacks (getprop, pm, wm, dumpsys, settings) are small scripts on the
shell's PATH, and mv is wrapped so that it honours the read-only /system.

Usage: adb_device.py --storage DIR --record FILE [--state DIR] [--serialno S]
                     [--model M] [--features a,b,c] [--production]
(--state: where it keeps its properties, packages and tools; a temporary folder
removed at its end when not given.)
It prints "port N" once it listens, then reads commands on standard input, one a
line, answering "ok" to each:
  leave          drops every connection and stops listening (the phone unplugged)
  return         listens again on the same port
  slow MS        waits MS milliseconds before answering each service
  readonly on|off  /system refuses or accepts writes, whatever the remount said
It ends at "quit" or when its standard input closes, so it never outlives its test.
Every service opened and every file sent or received is recorded in FILE, one line
each: its kind and its fields, separated by tabs ("\\", "\\t", "\\n" escaped), e.g.
  open<TAB>shell,v2,raw:ls '/sdcard/'
  shell<TAB>v2<TAB>ls '/sdcard/'
  send<TAB>/sdcard/a.txt<TAB>3<TAB>written      (or "refused: <why>")
  recv<TAB>/sdcard/a.txt<TAB>3                  (or "missing")
  install<TAB>cmd package 'install' '-r' -S 174<TAB>174<TAB>com.example (or "not an APK")

adb_device.py --make-apk FILE PACKAGE writes an APK the device installs as PACKAGE (a
zip whose AndroidManifest.xml is plain text; adb itself never looks inside).
"""

import argparse
import os
import queue
import re
import shlex
import shutil
import socket
import stat
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

A_CNXN = 0x4E584E43
A_OPEN = 0x4E45504F
A_OKAY = 0x59414B4F
A_CLSE = 0x45534C43
A_WRTE = 0x45545257
A_AUTH = 0x48545541
A_VERSION = 0x01000001
MAX_PAYLOAD = 256 * 1024

SHELL_STDIN, SHELL_STDOUT, SHELL_STDERR, SHELL_EXIT, SHELL_CLOSE_STDIN = 0, 1, 2, 3, 4

DEVICE_FOLDERS = ("sdcard", "system", "data", "storage", "vendor", "product")


class StreamClosed(Exception):
    pass


class Stream:
    """One adb stream: the device's end of a service the host opened."""

    def __init__(self, connection, local_id, remote_id):
        self.connection = connection
        self.local_id = local_id
        self.remote_id = remote_id
        self.incoming = queue.Queue()
        self.buffer = b""
        self.acknowledged = threading.Event()
        self.closed = threading.Event()
        self.write_lock = threading.Lock()

    def write(self, data):
        with self.write_lock:
            step = self.connection.max_payload
            for start in range(0, len(data), step):
                if self.closed.is_set():
                    raise StreamClosed()
                self.acknowledged.clear()
                self.connection.send(A_WRTE, self.local_id, self.remote_id, data[start:start + step])
                while not self.acknowledged.wait(0.2):
                    if self.closed.is_set():
                        raise StreamClosed()

    def read_some(self):
        """The next piece the host wrote; b"" once it closed the stream."""
        if self.buffer:
            piece, self.buffer = self.buffer, b""
            return piece
        piece = self.incoming.get()
        return piece if piece is not None else b""

    def read_exact(self, count):
        while len(self.buffer) < count:
            piece = self.incoming.get()
            if piece is None:
                self.incoming.put(None)
                raise StreamClosed()
            self.buffer += piece
        data, self.buffer = self.buffer[:count], self.buffer[count:]
        return data

    def close(self):
        if not self.closed.is_set():
            self.closed.set()
            self.connection.send(A_CLSE, self.local_id, self.remote_id)
        self.connection.forget(self)

    def closed_by_host(self):
        self.closed.set()
        self.incoming.put(None)


class Connection:
    """One TCP connection from the adb server: the transport's messages."""

    def __init__(self, device, sock):
        self.device = device
        self.sock = sock
        self.send_lock = threading.Lock()
        self.streams = {}
        self.streams_lock = threading.Lock()
        self.next_id = 1
        self.max_payload = 4096

    def send(self, command, arg0, arg1, data=b""):
        header = struct.pack("<6I", command, arg0, arg1, len(data), sum(data) & 0xFFFFFFFF, command ^ 0xFFFFFFFF)
        try:
            with self.send_lock:
                self.sock.sendall(header + data)
        except OSError:
            pass

    def receive_exact(self, count):
        data = b""
        while len(data) < count:
            piece = self.sock.recv(count - len(data))
            if not piece:
                raise ConnectionError()
            data += piece
        return data

    def forget(self, stream):
        with self.streams_lock:
            self.streams.pop(stream.local_id, None)

    def run(self):
        try:
            while True:
                command, arg0, arg1, length, _, magic = struct.unpack("<6I", self.receive_exact(24))
                if magic != command ^ 0xFFFFFFFF:
                    break
                data = self.receive_exact(length) if length else b""
                self.dispatch(command, arg0, arg1, data)
        except (ConnectionError, OSError):
            pass
        finally:
            self.drop()

    def drop(self):
        try:
            self.sock.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self.sock.close()
        with self.streams_lock:
            streams = list(self.streams.values())
            self.streams.clear()
        for stream in streams:
            stream.closed_by_host()
        self.device.connection_ended(self)

    def dispatch(self, command, arg0, arg1, data):
        if command == A_CNXN:
            self.max_payload = max(4096, min(arg1, MAX_PAYLOAD))
            self.send(A_CNXN, A_VERSION, MAX_PAYLOAD, self.device.banner().encode())
        elif command == A_OPEN:
            service = data.rstrip(b"\0").decode("utf-8", "surrogateescape")
            with self.streams_lock:
                local_id = self.next_id
                self.next_id += 1
                stream = Stream(self, local_id, arg0)
                self.streams[local_id] = stream
            self.device.record("open", service)
            threading.Thread(target=self.device.serve, args=(service, stream), daemon=True).start()
        elif command == A_OKAY:
            with self.streams_lock:
                stream = self.streams.get(arg1)
            if stream:
                stream.acknowledged.set()
        elif command == A_WRTE:
            with self.streams_lock:
                stream = self.streams.get(arg1)
            if stream:
                stream.incoming.put(data)
                self.send(A_OKAY, stream.local_id, stream.remote_id)
        elif command == A_CLSE:
            with self.streams_lock:
                stream = self.streams.pop(arg1, None)
            if stream:
                stream.closed_by_host()


SCRIPTS = {
    "getprop": r"""#!/bin/sh
if [ $# -eq 0 ]; then sed 's/^\([^=]*\)=\(.*\)$/[\1]: [\2]/' "$DEVICE_STATE/props"; exit 0; fi
sed -n "s/^$1=//p" "$DEVICE_STATE/props" | head -n 1 | grep . || echo
""",
    "pm": r"""#!/bin/sh
if [ "$1 $2" = "list packages" ]; then
  if [ "$3" = "-f" ]; then sed 's/^/package:/' "$DEVICE_STATE/packages"; else sed 's/^.*=/package:/' "$DEVICE_STATE/packages"; fi
  exit 0
fi
if [ "$1" = "uninstall" ]; then
  if grep -q "=$2\$" "$DEVICE_STATE/packages"; then
    grep -v "=$2\$" "$DEVICE_STATE/packages" > "$DEVICE_STATE/packages.new"; mv "$DEVICE_STATE/packages.new" "$DEVICE_STATE/packages"
    echo Success; exit 0
  fi
  echo "Failure [DELETE_FAILED_INTERNAL_ERROR]"; exit 1
fi
echo "Unknown command: $1" >&2; exit 1
""",
    "wm": r"""#!/bin/sh
case "$1" in size) echo "Physical size: 1080x2340";; density) echo "Physical density: 440";; esac
""",
    "dumpsys": r"""#!/bin/sh
case "$1" in
  battery) printf 'Current Battery Service state:\n  AC powered: false\n  USB powered: true\n  level: 87\n  scale: 100\n';;
  iphonesubinfo) printf 'Phone Subscriber Info:\n  Device ID=860000000000000\n';;
esac
""",
    "settings": r"""#!/bin/sh
[ "$1 $2 $3" = "get secure android_id" ] && echo 4f2c9a7d1e0b3c58
""",
    "ifconfig": r"""#!/bin/sh
printf '%s     Link encap:Ethernet  HWaddr 02:00:00:44:55:66\n          inet addr:127.0.0.1  Mask:255.0.0.0\n' "${1:-wlan0}"
""",
    # mv as toybox's, honouring the read-only /system of a device not remounted.
    "mv": r"""#!/bin/sh
if [ ! -e "$DEVICE_STATE/system_rw" ]; then
  for target in "$@"; do
    case "$target" in
      "$DEVICE_ROOT"/system|"$DEVICE_ROOT"/system/*) echo "mv: bad '$1': Read-only file system" >&2; exit 1;;
    esac
  done
fi
[ -e "$1" ] || { echo "mv: bad '$1': No such file or directory" >&2; exit 1; }
exec /bin/mv "$@"
""",
}


class Device:
    def __init__(self, options):
        self.options = options
        self.root = os.path.realpath(options.storage)
        self.own_state = not options.state
        self.state = tempfile.mkdtemp(prefix="adb-device-state-") if self.own_state else options.state
        self.tools = os.path.join(self.state, "bin")
        self.record_file = options.record
        self.record_lock = threading.Lock()
        self.features = options.features
        self.is_root = False
        self.production = options.production
        self.slow_ms = 0
        self.connections = set()
        self.connections_lock = threading.Lock()
        self.listener = None
        self.prepare()

    # --- the device's storage and tools -------------------------------------------

    def prepare(self):
        for folder in ("sdcard", "system/app", "system/priv-app", "data/app", "data/local/tmp"):
            os.makedirs(os.path.join(self.root, folder), exist_ok=True)
        os.makedirs(self.tools, exist_ok=True)
        for name, text in SCRIPTS.items():
            path = os.path.join(self.tools, name)
            with open(path, "w") as script:
                script.write(text)
            os.chmod(path, 0o755)
        props = {
            "ro.product.model": self.options.model,
            "ro.product.name": self.options.product,
            "ro.product.device": self.options.device,
            "ro.serialno": self.options.serialno,
            "ro.build.version.release": "9",
            "ro.build.version.sdk": "28",
            "ro.build.type": "user" if self.production else "userdebug",
        }
        with open(os.path.join(self.state, "props"), "w") as file:
            file.writelines(f"{key}={value}\n" for key, value in props.items())
        with open(os.path.join(self.state, "packages"), "w") as file:
            file.write("/system/app/Settings/Settings.apk=com.android.settings\n")
            file.write("/system/priv-app/Phone/Phone.apk=com.android.phone\n")
        with open(os.path.join(self.root, "system", "build.prop"), "w") as file:
            file.writelines(f"{key}={value}\n" for key, value in props.items())

    def system_writable(self):
        return os.path.exists(os.path.join(self.state, "system_rw"))

    def set_system_writable(self, writable):
        marker = os.path.join(self.state, "system_rw")
        if writable:
            open(marker, "w").close()
        elif os.path.exists(marker):
            os.remove(marker)

    def local_path(self, device_path):
        return self.root + "/" + device_path.lstrip("/")

    def device_path(self, local):
        return local[len(self.root):] if local.startswith(self.root) else local

    def in_read_only_system(self, device_path):
        parts = [part for part in device_path.split("/") if part]
        return bool(parts) and parts[0] == "system" and not self.system_writable()

    def shell_command(self, command):
        """The command with its device paths mapped into the storage folder."""
        folders = "|".join(DEVICE_FOLDERS)
        pattern = r"(?<![\w./-])/(%s)(?=[/'\"\s;|&)]|$)" % folders
        return re.sub(pattern, lambda match: self.root + "/" + match.group(1), command)

    def answer_bytes(self, data):
        """The storage folder's path taken out of an answer."""
        return data.replace(self.root.encode(), b"")

    def banner(self):
        properties = (
            f"ro.product.name={self.options.product};ro.product.model={self.options.model};"
            f"ro.product.device={self.options.device};"
        )
        return "device::" + properties + "features=" + ",".join(self.features)

    def record(self, kind, *fields):
        def escaped(field):
            return str(field).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n")

        with self.record_lock, open(self.record_file, "a", encoding="utf-8", errors="surrogateescape") as file:
            file.write("\t".join([kind] + [escaped(field) for field in fields]) + "\n")

    # --- the network side -----------------------------------------------------------

    def listen(self):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", self.options.port))
        self.listener.listen(8)
        self.options.port = self.listener.getsockname()[1]  # the same port when it comes back
        threading.Thread(target=self.accept_loop, args=(self.listener,), daemon=True).start()
        return self.options.port

    def stop_listening(self):
        if self.listener:
            try:
                self.listener.shutdown(socket.SHUT_RDWR)  # wakes the accepting thread
            except OSError:
                pass
            self.listener.close()
            self.listener = None

    def accept_loop(self, listener):
        while True:
            try:
                sock, _ = listener.accept()
            except OSError:
                return
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            connection = Connection(self, sock)
            with self.connections_lock:
                self.connections.add(connection)
            threading.Thread(target=connection.run, daemon=True).start()

    def connection_ended(self, connection):
        with self.connections_lock:
            self.connections.discard(connection)

    def drop_connections(self):
        with self.connections_lock:
            connections = list(self.connections)
        for connection in connections:
            try:
                connection.sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass

    # --- the services ---------------------------------------------------------------

    def serve(self, service, stream):
        if self.slow_ms:
            time.sleep(self.slow_ms / 1000)
        handler = None
        argument = ""
        if service.startswith("shell"):
            handler, argument = self.serve_shell, service[len("shell"):]
        elif service.startswith("exec:"):
            handler, argument = self.serve_exec, service[len("exec:"):]
        elif service == "sync:":
            handler = self.serve_sync
        elif service.startswith("root:"):
            handler = self.serve_root
        elif service.startswith("remount:"):
            handler = self.serve_remount
        if handler is None:
            # An unknown service: refused as adbd does, by closing at once.
            stream.connection.send(A_CLSE, 0, stream.remote_id)
            stream.connection.forget(stream)
            return
        stream.connection.send(A_OKAY, stream.local_id, stream.remote_id)
        try:
            handler(stream, argument)
        except StreamClosed:
            pass
        finally:
            stream.close()

    def shell_environment(self):
        environment = dict(os.environ)
        environment.update({
            "PATH": self.tools + ":/usr/bin:/bin",
            "DEVICE_ROOT": self.root,
            "DEVICE_STATE": self.state,
            "HOME": self.root + "/sdcard",
            "LC_ALL": "C.UTF-8",
        })
        return environment

    def start_shell(self, command, merged):
        arguments = ["/bin/sh", "-c", self.shell_command(command)] if command else ["/bin/sh"]
        return subprocess.Popen(arguments, cwd=self.root, env=self.shell_environment(), stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT if merged else subprocess.PIPE)

    def serve_shell(self, stream, argument):
        options, _, command = argument.partition(":")
        protocol = "v2" in options.split(",") and "shell_v2" in self.features
        self.record("shell", "v2" if protocol else "raw", command)
        process = self.start_shell(command, merged=not protocol)

        def pump(pipe, kind):
            try:
                while True:
                    data = os.read(pipe.fileno(), 65536)
                    if not data:
                        return
                    data = self.answer_bytes(data)
                    if protocol:
                        stream.write(struct.pack("<BI", kind, len(data)) + data)
                    else:
                        stream.write(data)
            except StreamClosed:
                process.kill()  # the host went away: nobody reads the rest

        def feed():
            # What the host writes: stdin (in packets under the shell protocol).
            pending = b""
            try:
                while True:
                    piece = stream.read_some()
                    if not piece:
                        break
                    if not protocol:
                        process.stdin.write(piece)
                        process.stdin.flush()
                        continue
                    pending += piece
                    while len(pending) >= 5:
                        kind, length = struct.unpack("<BI", pending[:5])
                        if len(pending) < 5 + length:
                            break
                        data, pending = pending[5:5 + length], pending[5 + length:]
                        if kind == SHELL_STDIN:
                            process.stdin.write(data)
                            process.stdin.flush()
                        elif kind == SHELL_CLOSE_STDIN:
                            process.stdin.close()
            except (OSError, ValueError):
                pass
            if process.poll() is None and stream.closed.is_set():
                process.kill()

        threading.Thread(target=feed, daemon=True).start()
        pumps = [threading.Thread(target=pump, args=(process.stdout, SHELL_STDOUT), daemon=True)]
        if protocol:
            pumps.append(threading.Thread(target=pump, args=(process.stderr, SHELL_STDERR), daemon=True))
        for thread in pumps:
            thread.start()
        for thread in pumps:
            thread.join()
        status = process.wait()
        if protocol:
            stream.write(struct.pack("<BIB", SHELL_EXIT, 1, status & 0xFF))

    def serve_exec(self, stream, command):
        try:
            words = shlex.split(command)  # adb quotes each of its own words: "cmd package 'install' '-r' -S 5"
        except ValueError:
            words = command.split()
        if words[:3] == ["cmd", "package", "install"] or words[:2] == ["pm", "install"]:
            self.install(stream, words)
            return
        self.record("exec", command)
        process = self.start_shell(command, merged=True)  # exec: has one stream, as adbd's
        stream.write(self.answer_bytes(process.stdout.read()))
        process.wait()

    def install(self, stream, words):
        size = int(words[words.index("-S") + 1]) if "-S" in words else 0
        apk = stream.read_exact(size)
        package = None
        try:
            with zipfile.ZipFile(_BytesFile(apk)) as archive:
                if "AndroidManifest.xml" in archive.namelist():
                    package = self.package_name(archive, apk)
        except zipfile.BadZipFile:
            pass
        self.record("install", " ".join(words), size, package or "not an APK")
        if package is None:
            stream.write(b"Failure [INSTALL_PARSE_FAILED_NOT_APK: Failed to parse /data/app/vmdl1.tmp/base.apk]\n")
            return
        packages = os.path.join(self.state, "packages")
        with open(packages) as file:
            lines = [line for line in file if not line.rstrip("\n").endswith("=" + package)]
        lines.append(f"/data/app/{package}-1/base.apk={package}\n")
        with open(packages, "w") as file:
            file.writelines(lines)
        stream.write(b"Success\n")

    def package_name(self, archive, apk):
        """The package an APK declares: from a plain-text manifest (the tests' own
        APKs), else from aapt when the computer has it."""
        manifest = archive.read("AndroidManifest.xml")
        match = re.search(rb'package="([\w.]+)"', manifest)
        if match:
            return match.group(1).decode()
        aapt = shutil.which("aapt")
        if not aapt:
            return None
        with tempfile.NamedTemporaryFile(suffix=".apk") as file:
            file.write(apk)
            file.flush()
            answer = subprocess.run([aapt, "dump", "badging", file.name], capture_output=True, text=True).stdout
        match = re.search(r"package: name='([^']+)'", answer)
        return match.group(1) if match else None

    def serve_root(self, stream, _):
        if self.production:
            stream.write(b"adbd cannot run as root in production builds\n")
            return
        if self.is_root:
            stream.write(b"adbd is already running as root\n")
            return
        stream.write(b"restarting adbd as root\n")
        self.is_root = True
        # adbd restarts: every connection ends a moment after the answer went out.
        threading.Timer(0.2, self.drop_connections).start()

    def serve_remount(self, stream, _):
        if not self.is_root:
            stream.write(b'Not running as root. Try "adb root" first.\n')
            return
        self.set_system_writable(True)
        stream.write(b"remount succeeded\n")

    # --- the file sync service ------------------------------------------------------

    def serve_sync(self, stream, _):
        while True:
            request, length = struct.unpack("<4sI", stream.read_exact(8))
            if request == b"QUIT":
                return
            payload = stream.read_exact(length)
            path = payload.decode("utf-8", "surrogateescape")
            if request == b"STAT":
                self.sync_stat(stream, path)
            elif request in (b"STA2", b"LST2"):
                self.sync_stat2(stream, request, path)
            elif request in (b"LIST", b"LIS2"):
                self.sync_list(stream, path, request == b"LIS2")
            elif request == b"SEND":
                if not self.sync_send(stream, path):
                    return
            elif request == b"RECV":
                if not self.sync_receive(stream, path):
                    return
            else:
                self.sync_fail(stream, "unknown command")
                return

    def sync_fail(self, stream, message):
        data = message.encode()
        stream.write(b"FAIL" + struct.pack("<I", len(data)) + data)

    def sync_stat(self, stream, path):
        self.record("stat", path)
        try:
            info = os.stat(self.local_path(path))
            stream.write(b"STAT" + struct.pack("<III", info.st_mode, info.st_size & 0xFFFFFFFF, int(info.st_mtime)))
        except OSError:
            stream.write(b"STAT" + struct.pack("<III", 0, 0, 0))

    @staticmethod
    def stat2_fields(info):
        return (info.st_dev, info.st_ino, info.st_mode, info.st_nlink, info.st_uid, info.st_gid, info.st_size,
                int(info.st_atime), int(info.st_mtime), int(info.st_ctime))

    def sync_stat2(self, stream, request, path):
        self.record(request.decode().lower(), path)
        local = self.local_path(path)
        try:
            info = os.stat(local) if request == b"STA2" else os.lstat(local)
            stream.write(request + struct.pack("<IQQIIIIQqqq", 0, *self.stat2_fields(info)))
        except OSError as error:
            stream.write(request + struct.pack("<IQQIIIIQqqq", error.errno, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0))

    def sync_list(self, stream, path, version2):
        self.record("lis2" if version2 else "list", path)
        local = self.local_path(path)
        try:
            names = [".", ".."] + sorted(os.listdir(local))
        except OSError:
            names = []
        for name in names:
            try:
                info = os.lstat(os.path.join(local, name))
            except OSError:
                continue
            encoded = name.encode("utf-8", "surrogateescape")
            if version2:
                stream.write(b"DNT2" + struct.pack("<IQQIIIIQqqqI", 0, *self.stat2_fields(info), len(encoded)) +
                             encoded)
            else:
                stream.write(b"DENT" + struct.pack("<IIII", info.st_mode, info.st_size & 0xFFFFFFFF,
                                                   int(info.st_mtime), len(encoded)) + encoded)
        if version2:
            stream.write(b"DONE" + bytes(struct.calcsize("<IQQIIIIQqqqI")))
        else:
            stream.write(b"DONE" + bytes(16))

    def sync_send(self, stream, spec):
        path, _, mode = spec.rpartition(",")
        received = bytearray()
        while True:
            request, length = struct.unpack("<4sI", stream.read_exact(8))
            if request == b"DATA":
                received += stream.read_exact(length)
            elif request == b"DONE":
                break
            else:
                self.sync_fail(stream, "invalid data message")
                return False
        if self.in_read_only_system(path):
            return self.refuse_send(stream, path, len(received), "Read-only file system")
        local = self.local_path(path)
        try:
            os.makedirs(os.path.dirname(local), exist_ok=True)
            with open(local, "wb") as file:
                file.write(received)
            os.chmod(local, int(mode or "644", 0) & 0o7777)
        except OSError as error:
            return self.refuse_send(stream, path, len(received), os.strerror(error.errno))
        self.record("send", path, len(received), "written")
        stream.write(b"OKAY" + struct.pack("<I", 0))
        return True

    def refuse_send(self, stream, path, size, why):
        # adbd reads the whole file before it answers, then ends the sync session.
        self.record("send", path, size, "refused: " + why)
        self.sync_fail(stream, "couldn't create file: " + why)
        return False

    def sync_receive(self, stream, path):
        local = self.local_path(path)
        try:
            with open(local, "rb") as file:
                data = file.read()
        except OSError as error:
            self.record("recv", path, "missing")
            self.sync_fail(stream, "open failed: " + os.strerror(error.errno))
            return False
        self.record("recv", path, len(data))
        for start in range(0, len(data), 64 * 1024):
            piece = data[start:start + 64 * 1024]
            stream.write(b"DATA" + struct.pack("<I", len(piece)) + piece)
        stream.write(b"DONE" + struct.pack("<I", 0))
        return True

    # --- the test's commands --------------------------------------------------------

    def command(self, line):
        words = line.split()
        if not words:
            return True
        if words[0] == "quit":
            return False
        if words[0] == "leave":
            self.stop_listening()
            self.drop_connections()
        elif words[0] == "return":
            if not self.listener:
                self.listen()
        elif words[0] == "slow":
            self.slow_ms = int(words[1])
        elif words[0] == "readonly":
            self.set_system_writable(words[1] != "on")
        return True


class _BytesFile:
    """A seekable file over bytes, for zipfile."""

    def __init__(self, data):
        import io
        self.file = io.BytesIO(data)

    def __getattr__(self, name):
        return getattr(self.file, name)


def make_apk(path, package):
    with zipfile.ZipFile(path, "w") as archive:
        archive.writestr("AndroidManifest.xml", f'<manifest package="{package}"/>\n')
        archive.writestr("classes.dex", b"dex\n035\0")


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "--make-apk":
        make_apk(sys.argv[2], sys.argv[3])
        return
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--storage", required=True)
    parser.add_argument("--record", required=True)
    parser.add_argument("--state")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--serialno", default="EMU0001")
    parser.add_argument("--model", default="Emulated Phone")
    parser.add_argument("--product", default="emu_product")
    parser.add_argument("--device", default="emu_device")
    parser.add_argument("--features", default="shell_v2,cmd,stat_v2,ls_v2,fixed_push_mkdir")
    parser.add_argument("--production", action="store_true")
    options = parser.parse_args()
    options.features = [feature for feature in options.features.split(",") if feature]

    device = Device(options)
    try:
        port = device.listen()
        print(f"port {port}", flush=True)
        for line in sys.stdin:
            if not device.command(line):
                break
            print("ok", flush=True)
    finally:
        device.stop_listening()
        device.drop_connections()
        if device.own_state:
            shutil.rmtree(device.state, ignore_errors=True)


if __name__ == "__main__":
    main()
