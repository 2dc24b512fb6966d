#pragma once

// A read-only sequential QIODevice over a byte array, like a pipe: it cannot
// tell its size, and each read delivers at most a few bytes.

#include <QByteArray>
#include <QIODevice>

#include <algorithm>

namespace pl {

class TSequentialDevice : public QIODevice {
 public:
  explicit TSequentialDevice(QByteArray data, qint64 chunk = 7)
      : data_(std::move(data)), chunk_(chunk) {}

  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* to, qint64 maxSize) override {
    const qint64 n = std::min({maxSize, chunk_, qint64(data_.size()) - at_});
    std::copy_n(data_.constData() + at_, n, to);
    at_ += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray data_;
  qint64 chunk_;
  qint64 at_ = 0;
};

}  // namespace pl
