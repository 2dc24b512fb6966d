/*
 * Runs worker threads whose body is a lambda and checks what reaches the main thread: end
 * handlers, synchronized calls, exceptions, self-deletion and priorities. A test sets up
 * OnTerminate or the priority, calls Start, and then either turns the event loop with QTRY_VERIFY
 * or blocks in WaitFor. Both ways serve the calls the worker makes into the main thread, so plain
 * locals changed by those calls can be read once the thread has finished.
 */
#include "platform/files/Exception.h"
#include "platform/files/Thread.h"

#include <QThread>
#include <QtTest>

#include <atomic>

using pl::TThread;

namespace {

// A thread whose body is given by the test.
class LambdaThread : public TThread {
 public:
  explicit LambdaThread(std::function<void(LambdaThread*)> body, bool* deleted = nullptr)
      : body_(std::move(body)), deleted_(deleted) {}
  // The wait has to happen here, not in the base class: Execute calls body_, which is destroyed
  // before any base destructor runs. The flag is set after the wait, so true also means the worker
  // is over.
  ~LambdaThread() override {
    WaitFor();
    if (deleted_) *deleted_ = true;
  }
  using TThread::Synchronize;

 protected:
  void Execute() override { body_(this); }

 private:
  std::function<void(LambdaThread*)> body_;
  bool* deleted_;
};

}  // namespace

class TestThread : public QObject {
  Q_OBJECT
 private slots:
  void endHandlerRunsOnMainThreadWhileWorkerWaits();
  void synchronizeRunsOnMainThreadAndPassesExceptionsBack();
  void waitForServesSynchronizedCalls();
  void freeOnTerminateDeletesTheThread();
  void whatExecuteThrowsIsKept();
  void prioritiesMapInOrder_data();
  void prioritiesMapInOrder();
  void handlerExceptionsGoToTheApplicationHandler();
};

void TestThread::endHandlerRunsOnMainThreadWhileWorkerWaits() {
  // Atomic because the worker writes it and the end handler reads it on the main thread; the other
  // locals are touched on the main thread alone.
  std::atomic<bool> executed{false};
  int calls = 0;
  bool onMain = false, finishedDuringHandler = true;
  LambdaThread thread([&](LambdaThread*) { executed = true; });
  thread.OnTerminate = [&](TThread* sender) {
    ++calls;
    onMain = pl::IsMainThread() && sender == &thread && executed;
    sender->WaitFor();  // from within its own call: returns, never deadlocks
    finishedDuringHandler = sender->Finished();
  };
  thread.Start();
  QTRY_VERIFY(thread.Finished());
  QCOMPARE(calls, 1);
  QVERIFY(onMain);
  QVERIFY(!finishedDuringHandler);  // the worker was still blocked in the call
}

void TestThread::synchronizeRunsOnMainThreadAndPassesExceptionsBack() {
  bool ranOnMain = false;
  QString caught;
  LambdaThread thread([&](LambdaThread* self) {
    self->Synchronize([&] { ranOnMain = pl::IsMainThread(); });
    try {
      // Thrown on the main thread, yet it has to surface in the worker's own catch block below,
      // where the call was made.
      self->Synchronize([] { throw pl::EReadError(); });
    } catch (const pl::Exception& e) {
      caught = e.Message();
    }
  });
  thread.Start();
  QTRY_VERIFY(thread.Finished());
  QVERIFY(ranOnMain);
  QCOMPARE(caught, QStringLiteral("Stream-Read-Fehler"));
}

// The main thread waiting for a worker that waits for the main thread must
// not deadlock: WaitFor serves the call, and runs nothing else meanwhile (it
// is called from destructors).
void TestThread::waitForServesSynchronizedCalls() {
  int served = 0;
  LambdaThread thread([&](LambdaThread* self) {
    // The counter needs no lock, as the increments run on the main thread while it sits in
    // WaitFor.
    for (int i = 0; i < 20; ++i) self->Synchronize([&] { ++served; });
  });
  bool endHandler = false;
  thread.OnTerminate = [&](TThread*) { endHandler = true; };
  QObject context;
  bool otherEvent = false;
  // A zero timer is due at once, so it would fire if WaitFor processed ordinary events while
  // serving the 20 calls.
  QTimer::singleShot(0, &context, [&] { otherEvent = true; });
  thread.Start();
  thread.WaitFor();  // no event loop runs here
  QCOMPARE(served, 20);
  QVERIFY(endHandler);
  QVERIFY(!otherEvent);
  QTRY_VERIFY(otherEvent);  // left for the event loop
}

void TestThread::freeOnTerminateDeletesTheThread() {
  bool deleted = false;
  // Not a local variable, since the thread deletes itself. After Start the pointer may dangle, so
  // the test watches the flag instead.
  auto* thread = new LambdaThread([](LambdaThread*) {}, &deleted);
  thread->SetFreeOnTerminate(true);
  thread->Start();
  QTRY_VERIFY(deleted);
}

void TestThread::whatExecuteThrowsIsKept() {
  bool endHandler = false;
  LambdaThread thread([](LambdaThread*) { throw pl::EReadError(); });
  thread.OnTerminate = [&](TThread*) { endHandler = true; };
  thread.Start();
  thread.WaitFor();
  QVERIFY(endHandler);
  QVERIFY(thread.FatalException());
  try {
    // FatalException is a std::exception_ptr style value; rethrowing it gives back the type and
    // message.
    std::rethrow_exception(thread.FatalException());
  } catch (const pl::Exception& e) {
    QCOMPARE(e.Message(), QStringLiteral("Stream-Read-Fehler"));
  }
}

void TestThread::prioritiesMapInOrder_data() {
  QTest::addColumn<int>("priority");
  QTest::addColumn<int>("expected");
  QTest::newRow("tpIdle") << int(pl::tpIdle) << int(QThread::IdlePriority);
  QTest::newRow("tpLowest") << int(pl::tpLowest) << int(QThread::LowestPriority);
  QTest::newRow("tpLower") << int(pl::tpLower) << int(QThread::LowPriority);
  QTest::newRow("tpNormal") << int(pl::tpNormal) << int(QThread::NormalPriority);
  QTest::newRow("tpHigher") << int(pl::tpHigher) << int(QThread::HighPriority);
  QTest::newRow("tpHighest") << int(pl::tpHighest) << int(QThread::HighestPriority);
  QTest::newRow("tpTimeCritical") << int(pl::tpTimeCritical) << int(QThread::TimeCriticalPriority);
}

void TestThread::prioritiesMapInOrder() {
  QFETCH(int, priority);
  QFETCH(int, expected);
  std::atomic<int> seen{-1};
  // Read inside the body because QThread reports a set priority only while the thread runs.
  LambdaThread thread([&](LambdaThread*) { seen = int(QThread::currentThread()->priority()); });
  // Set before Start, so the value has to be remembered and applied when the thread begins.
  thread.SetPriority(pl::TThreadPriority(priority));
  thread.Start();
  thread.WaitFor();
  QCOMPARE(seen.load(), expected);
}

void TestThread::handlerExceptionsGoToTheApplicationHandler() {
  QStringList reported;
  pl::SetApplicationExceptionHandler(
      [&](const std::exception& e) { reported << QString::fromUtf8(e.what()); });
  LambdaThread thread([](LambdaThread*) {});
  thread.OnTerminate = [](TThread*) { throw pl::EWriteError(); };
  thread.Start();
  QTRY_VERIFY(thread.Finished());
  // The handler refers to the local list, so it is removed before that list goes out of scope.
  pl::SetApplicationExceptionHandler(nullptr);
  QCOMPARE(reported, QStringList{"Stream-Write-Fehler"});
  // An exception from the end handler is reported but not stored as one thrown by Execute.
  QVERIFY(!thread.FatalException());
}

QTEST_GUILESS_MAIN(TestThread)
#include "tst_thread.moc"
