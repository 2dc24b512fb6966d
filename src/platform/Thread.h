#pragma once

#include <QtGlobal>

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

// Runs the synchronized calls that workers are waiting on. The main thread's
// event loop does this by itself; WaitFor does it while it waits.
void CheckSynchronize();

// Where an exception goes that an event handler of ours lets escape when it
// runs on the main thread from a worker's call (an end handler, say): the
// application object installs its error box here, so that the exception is
// shown and never crosses Qt's event loop. By default it is logged.
void SetApplicationExceptionHandler(std::function<void(const std::exception&)> handler);
// Runs an event handler and hands whatever it throws to that handler.
void RunEventHandler(const std::function<void()>& handler);

// The framework's thread: Execute runs on a thread of its own; Synchronize
// runs a call on the main thread and blocks until it has run; OnTerminate
// runs on the main thread, by such a blocking call, when Execute is over.
//
// Needs the application object (QCoreApplication) for the calls into the
// main thread. With FreeOnTerminate set the thread deletes itself after its
// end; those still running when the application object is destroyed are
// told to terminate and waited for, so none outlives it.
class TThread {
 public:
  TThread();
  TThread(const TThread&) = delete;
  TThread& operator=(const TThread&) = delete;
  // Terminates and waits when still running. A subclass whose Execute uses
  // its own members must wait in its own destructor (or free on terminate).
  virtual ~TThread();

  // Begins the run; once only.
  void Start();
  // Asks Execute to stop: sets Terminated, which Execute checks. A subclass
  // with a stop signal of its own passes the request on.
  virtual void Terminate() { terminated_.store(true, std::memory_order_relaxed); }
  bool Terminated() const { return terminated_.load(std::memory_order_relaxed); }
  // Blocks until the run, end handler included, is over. On the main thread
  // it serves synchronized calls meanwhile, so the worker never deadlocks.
  void WaitFor();
  bool Finished() const;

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
  class Runner;
  friend class Runner;
  void Run();

  std::unique_ptr<Runner> runner_;
  std::atomic<bool> terminated_{false};
  bool started_ = false;
  bool finished_ = false;  // guarded by the synchronization mutex
  bool freeOnTerminate_ = false;
  quint64 serial_ = 0;  // while it frees itself
  TThreadPriority priority_ = tpNormal;
  std::exception_ptr fatal_;
};

}  // namespace pl
