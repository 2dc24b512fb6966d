#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

namespace pl {

// The framework's thread priorities, mapped in order onto QThread::Priority
// (idle, lowest, low, normal, high, highest, time critical).
enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// True on the thread of the application object.
bool IsMainThread();

// Where an exception goes that an event handler of ours lets escape when it
// runs on the main thread from a worker's call (an end handler, say): the
// application object installs its error box here, so that the exception is
// shown and never crosses Qt's event loop. By default it is logged.
void SetApplicationExceptionHandler(std::function<void(const std::exception&)> handler);
// Runs an event handler and hands whatever it throws to that handler.
void RunEventHandler(const std::function<void()>& handler);

// The framework's thread: Execute runs on a QThread of its own; Synchronize
// runs a call on the main thread, as a blocking queued call to the
// application object, and waits until it has run; OnTerminate runs on the
// main thread, by such a call, when Execute is over.
//
// The object itself belongs to the main thread. One with FreeOnTerminate set
// deletes itself (later, from the event loop) after its end, and is a child
// of the application object meanwhile: those still running when that object
// goes are told to terminate and waited for, so none outlives it.
class TThread : public QObject {
  Q_OBJECT
 public:
  TThread();
  // Terminates and waits when still running. A subclass whose Execute uses
  // its own members must wait in its own destructor (or free on terminate).
  ~TThread() override;

  // Begins the run; once only. One that frees itself starts on the main thread.
  void Start();
  // Asks Execute to stop: sets Terminated, which Execute checks. A subclass
  // with a stop signal of its own passes the request on.
  virtual void Terminate() { terminated_.store(true, std::memory_order_relaxed); }
  bool Terminated() const { return terminated_.load(std::memory_order_relaxed); }
  // Blocks until the run, end handler included, is over. On the main thread
  // it runs the workers' calls meanwhile, so the worker never deadlocks, and
  // nothing else: no timer, no input, no call queued for another object.
  // From within one of this thread's own calls it cannot wait for the
  // worker that is waiting for the call, and returns at once.
  void WaitFor();
  bool Finished() const { return runner_->isFinished(); }

  TThreadPriority Priority() const { return priority_; }
  void SetPriority(TThreadPriority priority);

  // Before Start: the thread deletes itself once its run is over.
  bool FreeOnTerminate() const { return freeOnTerminate_; }
  void SetFreeOnTerminate(bool value);

  // Runs on the main thread after Execute (set it before Start).
  std::function<void(TThread* sender)> OnTerminate;

  // What Execute threw, if anything.
  std::exception_ptr FatalException() const { return fatal_; }

 protected:
  virtual void Execute() = 0;
  // Runs `method` on the main thread and waits for it; what it throws is
  // thrown here. On the main thread itself, or without an application
  // object, it runs at once.
  void Synchronize(const std::function<void()>& method);

 private:
  void Run();

  std::unique_ptr<QThread> runner_;
  std::atomic<bool> terminated_{false};
  bool started_ = false;
  bool freeOnTerminate_ = false;
  bool inCall_ = false;  // one of its calls runs on the main thread (main thread only)
  TThreadPriority priority_ = tpNormal;
  std::exception_ptr fatal_;
};

}  // namespace pl
