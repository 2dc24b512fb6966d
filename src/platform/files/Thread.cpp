#include "platform/files/Thread.h"

#include <QCoreApplication>
#include <QtDebug>

#include <mutex>

namespace pl {

namespace {

std::mutex g_handlerMutex;
std::function<void(const std::exception&)> g_exceptionHandler;

// Run as the application object goes, while it still serves the workers'
// calls: the threads that free themselves and still run are its children.
void EndSelfFreeingThreads() {
  const QList<TThread*> threads =
      QCoreApplication::instance()->findChildren<TThread*>(Qt::FindDirectChildrenOnly);
  for (TThread* thread : threads) thread->Terminate();  // all at once, so they end side by side
  for (TThread* thread : threads) {
    thread->WaitFor();
    delete thread;
  }
}

}  // namespace

bool IsMainThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void SetApplicationExceptionHandler(std::function<void(const std::exception&)> handler) {
  std::lock_guard lock(g_handlerMutex);
  g_exceptionHandler = std::move(handler);
}

void RunEventHandler(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    // An entry point: what a handler throws goes to the one report.
    std::function<void(const std::exception&)> report;
    {
      std::lock_guard lock(g_handlerMutex);
      report = g_exceptionHandler;
    }
    if (report) {
      report(e);
    } else {
      qWarning("%s", e.what());
    }
  }
}

TThread::TThread() : runner_(QThread::create([this] { Run(); })) {
  // Its deletion and, for one that frees itself, its parent are the main thread's.
  if (const QCoreApplication* app = QCoreApplication::instance()) moveToThread(app->thread());
}

TThread::~TThread() {
  if (started_) {
    Terminate();
    WaitFor();
  }
}

void TThread::Start() {
  if (started_) return;
  started_ = true;
  if (freeOnTerminate_) {
    connect(runner_.get(), &QThread::finished, this, &QObject::deleteLater);
    if (QCoreApplication* app = QCoreApplication::instance()) {
      Q_ASSERT(IsMainThread());
      setParent(app);
      qRemovePostRoutine(EndSelfFreeingThreads);  // once for each application object
      qAddPostRoutine(EndSelfFreeingThreads);
    }
  }
  runner_->start(static_cast<QThread::Priority>(priority_));
}

void TThread::SetPriority(TThreadPriority priority) {
  priority_ = priority;
  if (runner_->isRunning()) runner_->setPriority(static_cast<QThread::Priority>(priority));
}

void TThread::SetFreeOnTerminate(bool value) {
  // Only before Start: a running thread's end must not race a change of owner.
  if (!started_) freeOnTerminate_ = value;
}

void TThread::Synchronize(const std::function<void()>& method) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || IsMainThread()) {
    method();
    return;
  }
  std::exception_ptr error;
  QMetaObject::invokeMethod(
      app,
      [&] {
        inCall_ = true;
        try {
          method();
        } catch (...) {
          // Carried back to the worker that asked, which throws it on.
          error = std::current_exception();
        }
        inCall_ = false;
      },
      Qt::BlockingQueuedConnection);
  if (error) std::rethrow_exception(error);
}

void TThread::Run() {
  try {
    if (!Terminated()) Execute();
  } catch (...) {
    // A worker's failure, carried to the thread that waits for it.
    fatal_ = std::current_exception();
  }
  // RunEventHandler reports what the handler throws.
  if (OnTerminate) Synchronize([this] { RunEventHandler([this] { OnTerminate(this); }); });
}

void TThread::WaitFor() {
  if (!started_) return;
  if (!IsMainThread()) {
    runner_->wait();
    return;
  }
  if (inCall_) return;  // the worker waits for the caller
  // Only the calls queued on the application object, which the workers'
  // calls are: WaitFor often runs in a destructor, where no timer or other
  // handler should run.
  QObject* app = QCoreApplication::instance();
  while (!runner_->wait(1)) QCoreApplication::sendPostedEvents(app, QEvent::MetaCall);
}

}  // namespace pl
