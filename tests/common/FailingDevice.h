#pragma once

// A random-access QIODevice over a byte array that fails once a given number
// of bytes has passed through it: a write that would reach beyond the limit
// takes the bytes up to it and reports an error, and so does a read. It makes
// every write and read error path testable without a full disk.

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace pl {

class TFailingDevice : public QIODevice {
 public:
  // Fails after failAfter bytes; data is what reads deliver.
  explicit TFailingDevice(qint64 failAfter, QByteArray data = {})
      : failAfter_(failAfter), data_(std::move(data)) {}

  const QByteArray& Data() const { return data_; }
  bool isSequential() const override { return false; }
  qint64 size() const override { return data_.size(); }

 protected:
  qint64 readData(char* to, qint64 maxSize) override {
    const qint64 at = pos();
    const qint64 n = std::min({maxSize, qint64(data_.size()) - at, failAfter_ - at});
    if (n <= 0 && at >= failAfter_ && at < data_.size()) return Fail();
    if (n <= 0) return 0;
    std::copy_n(data_.constData() + at, n, to);
    return n;
  }

  qint64 writeData(const char* from, qint64 size) override {
    const qint64 at = pos();
    const qint64 n = std::min(size, failAfter_ - at);
    if (n <= 0) return Fail();
    if (data_.size() < at + n) data_.resize(at + n);
    std::copy_n(from, n, data_.data() + at);
    return n;
  }

 private:
  qint64 Fail() {
    setErrorString(QStringLiteral("injected failure"));
    return -1;
  }

  qint64 failAfter_;
  QByteArray data_;
};

}  // namespace pl
