// Counting write calls: this definition of write(2) stands in for the C
// library's in every test program that uses WriteRecorder, and passes each
// call on to the kernel unchanged.
#include "support.h"

#include <atomic>
#include <mutex>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::atomic<bool> Recording{false};
std::mutex Lock;
std::vector<std::pair<dev_t, ino_t>> Calls; // the file of each call

} // namespace

extern "C" ssize_t write(int Fd, const void *Bytes, size_t Size) {
  struct stat Info;
  if (Recording.load() && fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode)) {
    std::lock_guard<std::mutex> Held(Lock);
    Calls.emplace_back(Info.st_dev, Info.st_ino);
  }
  return syscall(SYS_write, Fd, Bytes, Size);
}

WriteRecorder::WriteRecorder() {
  std::lock_guard<std::mutex> Held(Lock);
  Calls.clear();
  Recording = true;
}

WriteRecorder::~WriteRecorder() {
  Recording = false;
}

long long WriteRecorder::CallsOn(const std::string &Path) const {
  struct stat Info;
  if (stat(Path.c_str(), &Info) != 0)
    return -1;
  std::lock_guard<std::mutex> Held(Lock);
  long long Count = 0;
  for (const auto &[Device, Inode] : Calls)
    Count += Device == Info.st_dev && Inode == Info.st_ino;
  return Count;
}
