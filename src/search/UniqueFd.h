#pragma once

#include <unistd.h>

namespace pl {

// Owns a file descriptor and closes it when it goes out of scope, so that
// no exception on the way out leaks it; a negative one (a failed open) is
// left alone.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace pl
