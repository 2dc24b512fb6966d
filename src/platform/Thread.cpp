#include "platform/Thread.h"

#include <QCoreApplication>
#include <QThread>
#include <QtDebug>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace pl {

namespace {

struct SyncCall {
  const std::function<void()>* method;
  std::exception_ptr error;
  bool done = false;
};

// One lock for the queue of synchronized calls, the end of every run and the
// threads that free themselves; one condition for all waits on them.
struct SyncState {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<SyncCall*> queue;
  std::map<quint64, TThread*> selfFreeing;  // by serial number, never reused
  quint64 nextSerial = 1;
  bool postRoutineAdded = false;
  std::function<void(const std::exception&)> exceptionHandler;
};

SyncState& Sync() {
  static SyncState* state = new SyncState;  // never destroyed: workers may outlive statics
  return *state;
}

void PostToMainThread(std::function<void()> call) {
  if (QCoreApplication* app = QCoreApplication::instance()) {
    QMetaObject::invokeMethod(app, std::move(call), Qt::QueuedConnection);
  }
}

void FreeThread(quint64 serial) {
  TThread* thread = nullptr;
  {
    std::lock_guard lock(Sync().mutex);
    auto it = Sync().selfFreeing.find(serial);
    if (it == Sync().selfFreeing.end()) return;  // already freed
    thread = it->second;
    Sync().selfFreeing.erase(it);
  }
  thread->WaitFor();
  delete thread;
}

// Called from the application object's destructor: no self-freeing thread
// may outlive it, since their end handlers run on its thread.
void FreeRemainingThreads() {
  for (;;) {
    TThread* thread = nullptr;
    {
      std::lock_guard lock(Sync().mutex);
      Sync().postRoutineAdded = false;
      if (Sync().selfFreeing.empty()) return;
      thread = Sync().selfFreeing.begin()->second;
      Sync().selfFreeing.erase(Sync().selfFreeing.begin());
    }
    thread->Terminate();
    thread->WaitFor();
    delete thread;
  }
}

void RegisterSelfFreeing(TThread* thread, quint64& serial) {
  bool addRoutine = false;
  {
    std::lock_guard lock(Sync().mutex);
    serial = Sync().nextSerial++;
    Sync().selfFreeing.emplace(serial, thread);
    addRoutine = !Sync().postRoutineAdded;
    Sync().postRoutineAdded = true;
  }
  if (addRoutine) qAddPostRoutine(FreeRemainingThreads);
}

}  // namespace

class TThread::Runner : public QThread {
 public:
  explicit Runner(TThread* owner) : owner_(owner) {}

 protected:
  void run() override { owner_->Run(); }

 private:
  TThread* owner_;
};

bool IsMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void CheckSynchronize() {
  if (!IsMainThread()) return;
  SyncState& s = Sync();
  for (;;) {
    SyncCall* call = nullptr;
    {
      std::lock_guard lock(s.mutex);
      if (s.queue.empty()) return;
      call = s.queue.front();
      s.queue.pop_front();
    }
    try {
      (*call->method)();
    } catch (...) {
      call->error = std::current_exception();
    }
    {
      std::lock_guard lock(s.mutex);
      call->done = true;
    }
    s.changed.notify_all();
  }
}

void SetApplicationExceptionHandler(std::function<void(const std::exception&)> handler) {
  std::lock_guard lock(Sync().mutex);
  Sync().exceptionHandler = std::move(handler);
}

void RunEventHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    std::function<void(const std::exception&)> report;
    {
      std::lock_guard lock(Sync().mutex);
      report = Sync().exceptionHandler;
    }
    if (report) {
      report(e);
    } else {
      qWarning("%s", e.what());
    }
  }
}

TThread::TThread() : runner_(std::make_unique<Runner>(this)) {}

TThread::~TThread() {
  if (started_) {
    Terminate();
    WaitFor();
  }
}

void TThread::Start() {
  if (started_) return;
  started_ = true;
  if (freeOnTerminate_) RegisterSelfFreeing(this, serial_);
  runner_->start(static_cast<QThread::Priority>(priority_));
}

void TThread::SetPriority(TThreadPriority priority) {
  priority_ = priority;
  if (started_ && !Finished()) runner_->setPriority(static_cast<QThread::Priority>(priority));
}

void TThread::SetFreeOnTerminate(bool value) {
  // Only before Start: a running thread's end must not race a change of owner.
  if (!started_) freeOnTerminate_ = value;
}

bool TThread::Finished() const {
  std::lock_guard lock(Sync().mutex);
  return finished_;
}

void TThread::Synchronize(const std::function<void()>& method) {
  if (IsMainThread() || !QCoreApplication::instance()) {
    method();
    return;
  }
  SyncState& s = Sync();
  SyncCall call{&method, nullptr, false};
  {
    std::lock_guard lock(s.mutex);
    s.queue.push_back(&call);
  }
  s.changed.notify_all();  // a WaitFor on the main thread serves it too
  PostToMainThread([] { CheckSynchronize(); });
  std::unique_lock lock(s.mutex);
  s.changed.wait(lock, [&] { return call.done; });
  lock.unlock();
  if (call.error) std::rethrow_exception(call.error);
}

void TThread::Run() {
  try {
    if (!Terminated()) Execute();
  } catch (...) {
    fatal_ = std::current_exception();
  }
  if (OnTerminate) {
    try {
      Synchronize([this] { RunEventHandler([this] { OnTerminate(this); }); });
    } catch (...) {
      // RunEventHandler has dealt with what the handler threw.
    }
  }
  const bool freeIt = freeOnTerminate_;
  const quint64 serial = serial_;
  {
    std::lock_guard lock(Sync().mutex);
    finished_ = true;
  }
  Sync().changed.notify_all();
  // From here on `this` may be deleted by whoever waited: only the serial
  // number is used, and FreeThread skips a thread already freed.
  if (freeIt) PostToMainThread([serial] { FreeThread(serial); });
}

void TThread::WaitFor() {
  if (!started_) return;
  SyncState& s = Sync();
  std::unique_lock lock(s.mutex);
  if (IsMainThread()) {
    while (!finished_) {
      if (!s.queue.empty()) {
        lock.unlock();
        CheckSynchronize();
        lock.lock();
        continue;
      }
      s.changed.wait(lock);
    }
  } else {
    s.changed.wait(lock, [this] { return finished_; });
  }
  lock.unlock();
  runner_->wait();
}

}  // namespace pl
