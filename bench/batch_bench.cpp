// Batches of 360-month loans: the schedule totals alone, side by side and
// one by one, and the whole korvane-cli process reading a CSV file of them
// and writing its result rows, on one core and on all of them. The file is
// written once under TMPDIR (or where KORVANE_BENCH_BATCH names, so that
// bench/run can hand the same loans to the NumPy reference) and each run's
// rows are checked before anything is timed; the cores are compared on ten
// times its loans, since on all of them the file alone takes a few
// milliseconds, no more than starting the process and its threads.
#include "bench/check.h"
#include "bench/process.h"

#include "loan/numtext.h"
#include "loan/solver.h"
#include "loan/totals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t BATCH_LOANS = 100000;
constexpr std::size_t LARGE_COPIES = 10;
constexpr int BATCH_MONTHS = 360;

// Loan I of the benchmark: whole principals from 50000 to 500000 with cents,
// rates from 2 % to 9 % in steps of 0.001, all over 360 months.
void LoanTexts(std::size_t I, char (&Principal)[FIXED_TEXT_MAX], char (&APR)[FIXED_TEXT_MAX]) {
  FormatFixed(50000.0 + (double)(I * 7919 % 450000) + (double)(I % 100) / 100.0, 2, Principal);
  FormatFixed(2.0 + (double)(I * 37 % 7000) / 1000.0, 3, APR);
}

std::vector<LOAN> SolvedLoans(std::size_t Count) {
  std::vector<LOAN> Loans;
  for (std::size_t I = 0; I < Count; ++I) {
    char Principal[FIXED_TEXT_MAX], APR[FIXED_TEXT_MAX];
    LoanTexts(I, Principal, APR);
    LOAN Loan = {ParseDouble(Principal, nullptr), ParseDouble(APR, nullptr), BATCH_MONTHS, 0, 0};
    Require(Solve(SOLVE_PAYMENT, &Loan) == SOLVED_OK, "a benchmarked loan solves for its payment");
    Loans.push_back(Loan);
  }
  return Loans;
}

void BM_ScheduleTotals(benchmark::State &State) {
  bool fSideBySide = State.range(0) != 0;
  std::vector<LOAN> Loans = SolvedLoans(4096);
  std::vector<LONG> Rows(Loans.size(), BATCH_MONTHS);
  std::vector<double> Totals(Loans.size());
  ScheduleTotals(Loans.data(), Rows.data(), Totals.data(), Loans.size());
  for (std::size_t I = 0; I < Loans.size(); ++I) {
    double Want = ScheduleTotal(&Loans[I], BATCH_MONTHS);
    Require(std::memcmp(&Want, &Totals[I], sizeof Want) == 0, "side-by-side totals equal the one-by-one ones");
  }
  for (auto _ : State) {
    if (fSideBySide) {
      ScheduleTotals(Loans.data(), Rows.data(), Totals.data(), Loans.size());
    } else {
      for (std::size_t I = 0; I < Loans.size(); ++I)
        Totals[I] = ScheduleTotal(&Loans[I], BATCH_MONTHS);
    }
    benchmark::DoNotOptimize(Totals.data());
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed((std::int64_t)State.iterations() * (std::int64_t)Loans.size());
}

// The same totals for their two-decimal texts, the batch's way: most in
// closed form in plain doubles.
void BM_ScheduleTotalsForText(benchmark::State &State) {
  std::vector<LOAN> Loans = SolvedLoans(4096);
  std::vector<LONG> Rows(Loans.size(), BATCH_MONTHS);
  std::vector<double> Totals(Loans.size());
  ScheduleTotalsForText(Loans.data(), Rows.data(), Totals.data(), Loans.size());
  for (std::size_t I = 0; I < Loans.size(); ++I) {
    char Want[FIXED_TEXT_MAX], Got[FIXED_TEXT_MAX];
    FormatFixed(ScheduleTotal(&Loans[I], BATCH_MONTHS), 2, Want);
    FormatFixed(Totals[I], 2, Got);
    RequireText(Got, Want, "the totals for their texts give the one-by-one texts");
  }
  for (auto _ : State) {
    ScheduleTotalsForText(Loans.data(), Rows.data(), Totals.data(), Loans.size());
    benchmark::DoNotOptimize(Totals.data());
    benchmark::ClobberMemory();
  }
  State.SetItemsProcessed((std::int64_t)State.iterations() * (std::int64_t)Loans.size());
}

// The benchmark's input file, written on first use; removed at exit
// unless bench/run named it.
const std::string &BatchFile() {
  static std::string Path;
  if (!Path.empty())
    return Path;
  const char *Named = std::getenv("KORVANE_BENCH_BATCH");
  if (Named && *Named) {
    Path = Named;
  } else {
    const char *Folder = std::getenv("TMPDIR");
    Path =
        std::string(Folder && *Folder ? Folder : "/tmp") + "/korvane-bench-batch-" + std::to_string(getpid()) + ".csv";
    std::atexit([] { unlink(Path.c_str()); });
  }
  std::FILE *File = std::fopen(Path.c_str(), "w");
  Require(File != nullptr, "the batch file can be written");
  std::fputs("principal,apr,months\n", File);
  for (std::size_t I = 0; I < BATCH_LOANS; ++I) {
    char Principal[FIXED_TEXT_MAX], APR[FIXED_TEXT_MAX];
    LoanTexts(I, Principal, APR);
    std::fprintf(File, "%s,%s,%d\n", Principal, APR, BATCH_MONTHS);
  }
  Require(std::fclose(File) == 0, "the batch file is written whole");
  return Path;
}

// The batch file's loans ten times over, written on first use beside it
// and removed at exit.
const std::string &LargeBatchFile() {
  static std::string Path;
  if (!Path.empty())
    return Path;
  Path = BatchFile() + ".large.csv";
  std::atexit([] { unlink(Path.c_str()); });
  std::FILE *From = std::fopen(BatchFile().c_str(), "r");
  Require(From != nullptr, "the batch file can be read");
  std::string Text;
  char Buffer[1 << 16];
  for (std::size_t Read; (Read = std::fread(Buffer, 1, sizeof Buffer, From)) > 0;)
    Text.append(Buffer, Read);
  std::fclose(From);
  const std::size_t Loans = Text.find('\n') + 1; // after the header
  std::FILE *File = std::fopen(Path.c_str(), "w");
  Require(File != nullptr, "the large batch file can be written");
  std::fwrite(Text.data(), 1, Loans, File);
  for (std::size_t I = 0; I < LARGE_COPIES; ++I)
    std::fwrite(Text.data() + Loans, 1, Text.size() - Loans, File);
  Require(std::fclose(File) == 0, "the large batch file is written whole");
  return Path;
}

// korvane-cli on Input with Jobs threads (0: its default) and the lender's
// schedule when fCents, its rows to Output, or to its standard output when
// Output is null. (Its peak memory is measured by bench/run: a child of
// this process would count the benchmark's own pages as well.)
std::vector<std::string> BatchArgv(const std::string &Input, int Jobs, bool fCents, const char *Output) {
  std::vector<std::string> Argv = {KORVANE_CLI, "--batch", Input, "--solve", "payment", "--first-payment", "2025-02"};
  if (Output) {
    Argv.push_back("--output");
    Argv.push_back(Output);
  }
  if (Jobs > 0) {
    Argv.push_back("--jobs");
    Argv.push_back(std::to_string(Jobs));
  }
  if (fCents) {
    Argv.push_back("--rounding");
    Argv.push_back("cents");
  }
  return Argv;
}

// Every loan of the file is ok, so each run ends with status 0.
void RunBatch(const std::string &Input, int Jobs, const char *Output, bool fCents = false) {
  RunToFile(BatchArgv(Input, Jobs, fCents, Output), "/dev/null");
}

// The rows of a checked run: the header, the first loan's figures, one row
// per loan.
void CheckBatch(int Jobs, bool fCents = false) {
  std::string Output = BatchFile() + ".out";
  RunBatch(BatchFile(), Jobs, Output.c_str(), fCents);
  std::FILE *File = std::fopen(Output.c_str(), "r");
  Require(File != nullptr, "the batch's rows can be read");
  char Line[512];
  std::size_t Lines = 0;
  while (std::fgets(Line, sizeof Line, File)) {
    if (Lines == 1)
      RequireText(Line,
                  fCents ? "payment,50000.00,2.000,360,184.81,2025-02,2055-01,16531.53,ok,\r\n"
                         : "payment,50000.00,2.000,360,184.81,2025-02,2055-01,16531.51,ok,\r\n",
                  "the first result row");
    ++Lines;
  }
  std::fclose(File);
  unlink(Output.c_str());
  Require(Lines == BATCH_LOANS + 1, "one result row per loan after the header");
}

void BM_Batch(benchmark::State &State) {
  int Jobs = (int)State.range(0);
  CheckBatch(Jobs);
  const std::string &Input = LargeBatchFile();
  for (auto _ : State)
    RunBatch(Input, Jobs, "/dev/null");
  State.SetItemsProcessed((std::int64_t)State.iterations() * (std::int64_t)(LARGE_COPIES * BATCH_LOANS));
  cpu_set_t Set;
  int Processors = sched_getaffinity(0, sizeof Set, &Set) == 0 ? CPU_COUNT(&Set) : 1;
  State.counters["jobs"] = Jobs > 0 ? Jobs : Processors;
}

// NumPy's amortization of the same loans (bench/numpy_batch.py), in one
// Python process that stays up and runs once for each line it is sent, so
// that each of its runs follows one of the batch's within milliseconds.
struct NumPyRunner {
  pid_t Pid = -1;
  std::FILE *To = nullptr;
  std::FILE *From = nullptr;
};

bool StartNumPy(NumPyRunner &Runner) {
  int ToChild[2], FromChild[2];
  if (pipe(ToChild) != 0)
    return false;
  if (pipe(FromChild) != 0) {
    close(ToChild[0]);
    close(ToChild[1]);
    return false;
  }
  Runner.Pid = fork();
  if (Runner.Pid == 0) {
    dup2(ToChild[0], 0);
    dup2(FromChild[1], 1);
    close(ToChild[1]);
    close(FromChild[0]);
    execl("/usr/bin/python3", "python3", KORVANE_NUMPY_BATCH, BatchFile().c_str(), "--serve", (char *)nullptr);
    _exit(127);
  }
  close(ToChild[0]);
  close(FromChild[1]);
  Runner.To = fdopen(ToChild[1], "w");
  Runner.From = fdopen(FromChild[0], "r");
  return Runner.Pid > 0 && Runner.To && Runner.From;
}

// One run: the seconds of the whole amortization and of its monthly steps;
// false when the reference is not there (no Python or no NumPy).
bool RunNumPy(NumPyRunner &Runner, double &Whole, double &Loop) {
  char Line[128];
  if (std::fputs("run\n", Runner.To) < 0 || std::fflush(Runner.To) != 0 || !std::fgets(Line, sizeof Line, Runner.From))
    return false;
  char *End = nullptr;
  Whole = std::strtod(Line, &End);
  Loop = std::strtod(End, nullptr);
  return Whole > 0 && Loop > 0;
}

void StopNumPy(NumPyRunner &Runner) {
  if (Runner.To)
    std::fclose(Runner.To);
  if (Runner.From)
    std::fclose(Runner.From);
  if (Runner.Pid > 0)
    waitpid(Runner.Pid, nullptr, 0);
}

// The same months in plain doubles, no step checked: the machine's ceiling
// for this arithmetic on one core. The loans go in blocks that stay in the
// first-level cache, every figure in an array of its own, so that the
// compiler can run the loans side by side.
struct PlainLoans {
  std::vector<double> Principal, MonthYield, Payment, Balance, Total;
};

PlainLoans PlainLoansOf(const std::vector<LOAN> &Loans) {
  PlainLoans Plain;
  for (const LOAN &Loan : Loans) {
    Plain.Principal.push_back(Loan.Principal);
    Plain.MonthYield.push_back(Loan.MonthYield);
    Plain.Payment.push_back(Loan.Payment);
  }
  Plain.Balance.resize(Loans.size());
  Plain.Total.resize(Loans.size());
  return Plain;
}

// Built for AVX2 as well where the compiler can, so that the ceiling is the
// widest this processor offers.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
double
PlainDoubleMonths(PlainLoans &Plain) {
  constexpr std::size_t BLOCK = 256;
  const std::size_t Count = Plain.Principal.size();
  for (std::size_t First = 0; First < Count; First += BLOCK) {
    const std::size_t End = std::min(Count, First + BLOCK);
    double *Balance = Plain.Balance.data(), *Total = Plain.Total.data();
    const double *Yield = Plain.MonthYield.data(), *Payment = Plain.Payment.data();
    for (std::size_t I = First; I < End; ++I) {
      Balance[I] = Plain.Principal[I];
      Total[I] = 0.0;
    }
    for (int Month = 0; Month < BATCH_MONTHS; ++Month) {
      for (std::size_t I = First; I < End; ++I) {
        double Interest = Balance[I] * Yield[I];
        double Left = Balance[I] + Interest - Payment[I];
        Total[I] += Interest;
        Balance[I] = Left < 0.0 ? 0.0 : Left;
      }
    }
  }
  return Plain.Total[0];
}

// The batch on one core, NumPy's amortization of the same loans and the
// plain double months, one run of each in turn; the ratios are taken pair
// by pair and their median, lowest and highest reported. The benchmark's
// own time is the batch's.
void BM_BatchAgainstReferences(benchmark::State &State) {
  CheckBatch(1);
  NumPyRunner Runner;
  if (!StartNumPy(Runner)) {
    StopNumPy(Runner);
    State.SkipWithError("the NumPy reference cannot start");
    return;
  }
  PlainLoans Loans = PlainLoansOf(SolvedLoans(BATCH_LOANS));
  std::vector<double> NumPy, NumPyLoop, Plain, ToNumPy, ToPlain;
  bool Reference = true;
  for (auto _ : State) {
    auto Started = std::chrono::steady_clock::now();
    RunBatch(BatchFile(), 1, "/dev/null");
    double Batch = SecondsSince(Started);
    State.SetIterationTime(Batch);
    double Whole = 0, Loop = 0;
    Reference = Reference && RunNumPy(Runner, Whole, Loop);
    Started = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(PlainDoubleMonths(Loans));
    double Months = SecondsSince(Started);
    NumPy.push_back(Whole);
    NumPyLoop.push_back(Loop);
    Plain.push_back(Months);
    ToNumPy.push_back(Whole / Batch);
    ToPlain.push_back(Months / Batch);
  }
  StopNumPy(Runner);
  if (!Reference) {
    State.SkipWithError("the NumPy reference gave no figures");
    return;
  }
  const double Count = (double)BATCH_LOANS;
  State.SetItemsProcessed((std::int64_t)State.iterations() * (std::int64_t)BATCH_LOANS);
  State.counters["numpy_loans_per_second"] = Count / MedianOf(NumPy);
  State.counters["numpy_loop_loans_per_second"] = Count / MedianOf(NumPyLoop);
  State.counters["plain_loan_months_per_second"] = Count * BATCH_MONTHS / MedianOf(Plain);
  ReportRatios(State, "vs_numpy", ToNumPy);
  ReportRatios(State, "vs_plain", ToPlain);
}

// The lender's schedule against the full one: one run of each batch on one
// core in turn, the ratio of their times taken pair by pair.
void BM_CentsBatchAgainstDefault(benchmark::State &State) {
  CheckBatch(1, true);
  std::vector<double> Ratios;
  for (auto _ : State) {
    auto Started = std::chrono::steady_clock::now();
    RunBatch(BatchFile(), 1, "/dev/null", true);
    double Cents = SecondsSince(Started);
    State.SetIterationTime(Cents);
    Started = std::chrono::steady_clock::now();
    RunBatch(BatchFile(), 1, "/dev/null");
    Ratios.push_back(Cents / SecondsSince(Started));
  }
  State.SetItemsProcessed((std::int64_t)State.iterations() * (std::int64_t)BATCH_LOANS);
  ReportRatios(State, "vs_default", Ratios);
}

// The batch on every core into a pipe that cat drains, against the same
// batch into /dev/null, in turn, the ratio taken pair by pair: on ten
// times the loans, so that the pipe carries 70 MB.
void BM_BatchIntoPipe(benchmark::State &State) {
  const std::string &Input = LargeBatchFile();
  std::vector<double> Ratios;
  for (auto _ : State) {
    auto Started = std::chrono::steady_clock::now();
    RunIntoCat(BatchArgv(Input, 0, false, nullptr));
    double Piped = SecondsSince(Started);
    State.SetIterationTime(Piped);
    Started = std::chrono::steady_clock::now();
    RunBatch(Input, 0, "/dev/null");
    Ratios.push_back(Piped / SecondsSince(Started));
  }
  State.SetItemsProcessed((std::int64_t)State.iterations() * (std::int64_t)(LARGE_COPIES * BATCH_LOANS));
  ReportRatios(State, "vs_dev_null", Ratios);
}

} // namespace

BENCHMARK(BM_BatchAgainstReferences)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_CentsBatchAgainstDefault)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_BatchIntoPipe)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(BM_ScheduleTotals)->ArgName("side_by_side")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScheduleTotalsForText)->Unit(benchmark::kMicrosecond);
// jobs:0 is the default, one thread per processor.
BENCHMARK(BM_Batch)->ArgName("jobs")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
