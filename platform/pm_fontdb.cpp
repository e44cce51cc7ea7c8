// The font database filled on another thread while the program starts. It
// took most of the time before the first window, and what runs beside it
// (the toolkit's start, the accessibility bridge's) mostly waits. The
// database's functions may be called from any thread. Its font
// configuration (the files, and the caches of every installed font) is
// read while the toolkit starts, through the library the toolkit links,
// found in the process so that the layer links nothing more; the toolkit's
// own call then returns at once. Once the toolkit runs, the list of fonts
// is read from that configuration.
#include <QFontDatabase>
#include <dlfcn.h>
#include <pthread.h>

#include "platform/pm_table.h"

namespace {

pthread_t Worker;
bool Working = false;

void *ReadFontConfiguration(void *) {
  using FCINIT = int (*)();
  if (auto Init = reinterpret_cast<FCINIT>(dlsym(RTLD_DEFAULT, "FcInit"))) {
    Init();
  }
  return nullptr;
}

void *FillFontDatabase(void *) {
  QFontDatabase::families();
  return nullptr;
}

void Start(void *(*Job)(void *)) {
  Working = pthread_create(&Worker, nullptr, Job, nullptr) == 0;
}

} // namespace

void StartFontConfiguration() {
  Start(ReadFontConfiguration);
}

void StartFontDatabase() {
  Start(FillFontDatabase);
}

void AwaitFontWork() {
  if (Working) {
    pthread_join(Worker, nullptr);
    Working = false;
  }
}
