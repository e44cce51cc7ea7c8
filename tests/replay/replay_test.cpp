// Runs each corpus file through the check of its fuzz target, so a saved
// finding stays fixed without a fuzzing compiler.
#include "fuzz/checks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/support.h"

namespace {

struct TARGET {
  const char *Name;
  const char *(*Check)(const std::uint8_t *, std::size_t);
};

const TARGET TARGETS[] = {
    {"parse",    CheckParse   },
    {"format",   CheckFormat  },
    {"schedule", CheckSchedule},
    {"ext80",    CheckExt80   },
    {"batch",    CheckBatch   },
};

TEST(ReplayCorpus, EverySavedInputHoldsItsTargetsProperties) {
  for (const TARGET &Target : TARGETS) {
    std::filesystem::path Folder = std::filesystem::path(KORVANE_CORPUS_DIR) / Target.Name;
    int Replayed = 0;
    for (const auto &Entry : std::filesystem::directory_iterator(Folder)) {
      SCOPED_TRACE(Entry.path().string());
      std::string Bytes = ReadFile(Entry.path().string());
      const char *Why = Target.Check(reinterpret_cast<const std::uint8_t *>(Bytes.data()), Bytes.size());
      EXPECT_EQ(Why, nullptr) << Why;
      ++Replayed;
    }
    EXPECT_GT(Replayed, 0) << "no saved input for " << Target.Name;
  }
}

TEST(ReplayCorpus, EmptyInputHoldsEveryTargetsProperties) {
  for (const TARGET &Target : TARGETS) {
    SCOPED_TRACE(Target.Name);
    const std::uint8_t None[1] = {};
    const char *Why = Target.Check(None, 0);
    EXPECT_EQ(Why, nullptr) << Why;
  }
}

} // namespace
