// Saving through a temporary file beside the target: the target is replaced
// by a rename only once every byte is on disk, so a full disk or a failed
// write can never leave a truncated report in place of a good one.
#include "report/reportfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "loan/numtext.h"

namespace {

// Symbolic links followed before giving up, as the kernel does.
constexpr int LINKS_MAX = 40;
// Bytes of the target's name kept in the temporary file's name, so that a
// long but valid name still leaves room for the suffix.
constexpr std::size_t TEMP_STEM_MAX = 200;

BOOL CopyPath(char *Out, std::size_t Size, const char *Text, std::size_t Length) {
  if (Length >= Size)
    return FALSE;
  std::memcpy(Out, Text, Length);
  Out[Length] = '\0';
  return TRUE;
}

// Length of the folder part of Path, its final slash included (0 when the
// name has no folder).
std::size_t FolderLength(const char *Path) {
  const char *Slash = std::strrchr(Path, '/');
  return Slash ? (std::size_t)(Slash - Path + 1) : 0;
}

// Replaces a symbolic link in Path by the file it points at, link after
// link, so that saving writes through the link instead of replacing it. A
// link to a file that does not exist yet resolves to that new file's name.
BOOL ResolveLinks(char (&Path)[CCHMAXPATH]) {
  for (int Hop = 0; Hop <= LINKS_MAX; ++Hop) {
    char Link[CCHMAXPATH];
    ssize_t Length = readlink(Path, Link, sizeof Link);
    if (Length < 0)
      return errno == EINVAL || errno == ENOENT;
    if ((std::size_t)Length >= sizeof Link)
      return FALSE;
    char Resolved[CCHMAXPATH];
    std::size_t Folder = Link[0] == '/' ? 0 : FolderLength(Path);
    if (Folder + (std::size_t)Length >= sizeof Resolved)
      return FALSE;
    std::memcpy(Resolved, Path, Folder);
    std::memcpy(Resolved + Folder, Link, (std::size_t)Length);
    Resolved[Folder + Length] = '\0';
    std::memcpy(Path, Resolved, Folder + Length + 1);
  }
  return FALSE;
}

// An existing target must be a regular file that may be written; a missing
// one is created. Anything the file system refuses to name fails here.
BOOL CheckTarget(const char *Path, struct stat *Old, BOOL *Exists) {
  *Exists = FALSE;
  if (lstat(Path, Old) != 0)
    return errno == ENOENT;
  *Exists = TRUE;
  return S_ISREG(Old->st_mode) && access(Path, W_OK) == 0;
}

// Six name characters that differ between calls and processes.
void FillSuffix(char *Suffix, unsigned Attempt) {
  static const char Alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  struct timespec Now;
  clock_gettime(CLOCK_REALTIME, &Now);
  unsigned long long Seed = ((unsigned long long)Now.tv_nsec << 20) ^ (unsigned long long)getpid() ^
                            ((unsigned long long)Attempt * 0x9E3779B97F4A7C15ull);
  for (int I = 0; I < 6; ++I) {
    Seed = Seed * 6364136223846793005ull + 1442695040888963407ull;
    Suffix[I] = Alphabet[(Seed >> 33) % (sizeof Alphabet - 1)];
  }
}

// Creates ".<name>.XXXXXX" beside the target with the mode a freshly
// created file gets (0666 less the umask).
int CreateTemp(REPORTFILE *File) {
  std::size_t Folder = FolderLength(File->szTarget);
  std::size_t Stem = strnlen(File->szTarget + Folder, TEMP_STEM_MAX);
  char *Out = File->szTemp;
  std::memcpy(Out, File->szTarget, Folder);
  Out[Folder] = '.';
  std::memcpy(Out + Folder + 1, File->szTarget + Folder, Stem);
  char *Suffix = Out + Folder + 1 + Stem;
  Suffix[0] = '.';
  Suffix[7] = '\0';
  for (unsigned Attempt = 0; Attempt < 100; ++Attempt) {
    FillSuffix(Suffix + 1, Attempt);
    int Fd = open(Out, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (Fd >= 0 || errno != EEXIST)
      return Fd;
  }
  return -1;
}

// A replaced file keeps its permissions and, where allowed, its owner, as
// it did when it was rewritten in place. Only the owner's own processes
// and root may hand a file to another owner, so a refusal there is no
// failure of the save.
bool KeepAttributes(int Fd, const struct stat *Old) {
  return fchmod(Fd, Old->st_mode & 07777) == 0 && fchown(Fd, Old->st_uid, Old->st_gid) == 0;
}

// Remembers the first failure and its error number.
BOOL Fail(REPORTFILE *File, REPORTSTEP Step, int Error) {
  if (File->Step == REPORTSTEP_NONE) {
    File->Step = Step;
    File->Error = Error;
  }
  File->fFailed = TRUE;
  return FALSE;
}

void Discard(REPORTFILE *File) {
  if (File->fd >= 0) {
    close(File->fd);
    unlink(File->szTemp);
  }
  File->fd = -1;
  File->fFailed = TRUE;
}

} // namespace

BOOL ReportFileOpen(REPORTFILE *File, const char *Path) {
  File->fd = -1;
  File->fFailed = TRUE;
  File->szTarget[0] = '\0';
  File->szTemp[0] = '\0';
  File->Step = REPORTSTEP_NONE;
  File->Error = 0;
  if (!Path || Path[0] == '\0')
    return Fail(File, REPORTSTEP_OPEN, ENOENT);
  if (!CopyPath(File->szTarget, sizeof File->szTarget, Path, std::strlen(Path)))
    return Fail(File, REPORTSTEP_OPEN, ENAMETOOLONG);
  errno = ELOOP;
  if (!ResolveLinks(File->szTarget))
    return Fail(File, REPORTSTEP_OPEN, errno);
  struct stat Old;
  BOOL Exists;
  errno = EACCES;
  if (!CheckTarget(File->szTarget, &Old, &Exists))
    return Fail(File, REPORTSTEP_OPEN, S_ISDIR(Old.st_mode) && Exists ? EISDIR : errno);
  File->fd = CreateTemp(File);
  if (File->fd < 0)
    return Fail(File, REPORTSTEP_OPEN, errno);
  if (Exists)
    (void)KeepAttributes(File->fd, &Old);
  File->fFailed = FALSE;
  return TRUE;
}

BOOL ReportFileWrite(REPORTFILE *File, const char *Bytes, std::size_t Size) {
  while (!File->fFailed && Size > 0) {
    ssize_t Written = write(File->fd, Bytes, Size);
    if (Written < 0 && errno == EINTR)
      continue;
    if (Written <= 0) {
      Fail(File, REPORTSTEP_WRITE, Written < 0 ? errno : EIO);
      break;
    }
    Bytes += Written;
    Size -= (std::size_t)Written;
  }
  return !File->fFailed;
}

BOOL ReportFileCommit(REPORTFILE *File) {
  if (File->fd < 0)
    return FALSE;
  if (!File->fFailed && fsync(File->fd) != 0)
    Fail(File, REPORTSTEP_SYNC, errno);
  if (File->fFailed) {
    Discard(File);
    return FALSE;
  }
  int Fd = File->fd;
  File->fd = -1;
  if (close(Fd) != 0)
    Fail(File, REPORTSTEP_WRITE, errno);
  else if (rename(File->szTemp, File->szTarget) != 0)
    Fail(File, REPORTSTEP_RENAME, errno);
  if (File->fFailed) {
    unlink(File->szTemp);
    return FALSE;
  }
  return TRUE;
}

std::size_t ReportFileReason(const REPORTFILE *File, char (&Out)[REPORTFILE_REASON_MAX]) {
  static const char *const StepNames[] = {"", "open", "write", "sync", "rename"};
  std::size_t Length = 0;
  auto Append = [&Out, &Length](const char *Text) {
    std::size_t Part = strnlen(Text, sizeof Out - 1 - Length);
    std::memcpy(Out + Length, Text, Part);
    Length += Part;
  };
  if (File->Step != REPORTSTEP_NONE) {
    Append(StepNames[File->Step]);
    Append(": ");
    // The untranslated text: a message shows the same words under any locale.
    if (const char *Text = strerrordesc_np(File->Error)) {
      Append(Text);
    } else {
      char Number[INT_TEXT_MAX];
      FormatInt(File->Error, 0, Number);
      Append("error ");
      Append(Number);
    }
  }
  Out[Length] = '\0';
  return Length;
}
