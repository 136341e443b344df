/*
 * Starts threads on Windows through _beginthreadex. beginThread moves the body to the heap and
 * hands it to runBody, which takes it over and frees it on the new thread. A detached start closes
 * the handle at once. JoinableThread keeps the handle until join waits for the thread and closes
 * it; a null handle means no thread is held.
 */
#include "host/thread_start.h"

#include <new>

#include <windows.h>
#include <process.h>

namespace {

// The C runtime's thread routine: takes over the body handed to _beginthreadex.
unsigned __stdcall runBody(void* parameter) {
  // Owning the body here frees it once runBody returns, so the starting side never touches it
  // again.
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(parameter));
  (*body)();
  return 0;
}

// The thread's handle, or null when it could not be started (the body is then freed).
HANDLE beginThread(std::function<void()> body) {
  auto* parameter = new (std::nothrow) std::function<void()>(std::move(body));
  if (parameter == nullptr) return nullptr;
  const uintptr_t thread = _beginthreadex(nullptr, 0, runBody, parameter, 0, nullptr);
  // No thread took the body, so it is deleted here instead of in runBody.
  if (thread == 0) {
    delete parameter;
    return nullptr;
  }
  return reinterpret_cast<HANDLE>(thread);
}

}  // namespace

bool startDetachedThread(std::function<void()> body) {
  const HANDLE thread = beginThread(std::move(body));
  if (thread == nullptr) return false;
  CloseHandle(thread);
  return true;
}

struct JoinableThread::Handle {
  HANDLE thread = nullptr;
};

JoinableThread::JoinableThread() : handle_(std::make_unique<Handle>()) {}

JoinableThread::~JoinableThread() { join(); }

bool JoinableThread::start(std::function<void()> body) {
  if (handle_->thread != nullptr) return false;
  handle_->thread = beginThread(std::move(body));
  return handle_->thread != nullptr;
}

void JoinableThread::join() {
  if (handle_->thread == nullptr) return;
  WaitForSingleObject(handle_->thread, INFINITE);
  CloseHandle(handle_->thread);
  handle_->thread = nullptr;
}

bool JoinableThread::joinable() const { return handle_->thread != nullptr; }
